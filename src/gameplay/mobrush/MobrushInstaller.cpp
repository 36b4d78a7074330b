// The game module's bindings.
#include "src/gameplay/mobrush/MobrushInstaller.h"

#include "src/sounds/MobrushGameSounds.h"

namespace Halvren::Mobrush {

void MobrushInstaller::InstallBindings() {
    container().BindInterfacesAndSelfTo<MobrushGameSounds, Vorn::Sound::GameSounds>().AsSingle();
}

}  // namespace Halvren::Mobrush
