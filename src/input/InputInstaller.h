// The input module: the pointer event provider, the debug hot-key registry and the joystick.
#pragma once

#include "src/core/app/ModuleInstaller.h"

namespace Halvren::Input {

// Binds, each as one instance: InputProvider as IInputProvider and initializable, HotKeyDebug
// as IHotKeyDebug, initializable and tickable, Joystick as initializable only. A scene that
// places a JoystickView must make the joystick resolvable by its own type as well.
class InputInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Halvren.Input"; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;

private:
    Vorn::Core::EmptyModuleInitializer initializer_;
};

}  // namespace Halvren::Input
