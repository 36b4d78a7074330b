// The input module's bindings.
#include "src/input/InputInstaller.h"

#include "src/input/HotKeyDebug.h"
#include "src/input/InputProvider.h"
#include "src/input/Joystick.h"

namespace Halvren::Input {

// Registers the module's three services with the container as single instances, so classes that
// resolve the same interface share one provider or one registry.
void InputInstaller::InstallBindings() {
    container().BindInterfacesTo<InputProvider, IInputProvider>().AsSingle();
    container().BindInterfacesTo<HotKeyDebug, IHotKeyDebug>().AsSingle();
    container().BindInterfacesTo<Joystick>().AsSingle();
}

}  // namespace Halvren::Input
