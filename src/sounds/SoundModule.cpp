// The sound module's bindings.
#include "src/sounds/SoundModule.h"

#include "sdk/haptics/PlatformHaptics.h"
#include "src/sounds/SettingsType.h"
#include "src/sounds/SoundSettings.h"
#include "src/sounds/Sounds.h"
#include "src/sounds/SoundsView.h"
#include "src/sounds/Vibrations.h"

namespace Vorn::Sound {

// Registers the sound and haptic services in the container. ISounds and IVibrations are bound as
// single instances, so GameSounds and the settings toggles act on the same switches.
void SoundModule::InstallBindings() {
    container().BindInterfacesAndSelfTo<Sdk::Haptics::PlatformHaptics, Sdk::Haptics::IHaptics>().AsSingle();
    container().Bind<IVibrations>().To<Vibrations>().AsSingle();
    container().BindInterfacesTo<Sounds, ISounds>().AsSingle();
    container().Bind<SoundsView>().To<SoundsView>().FromComponentInNewTemplate(kSoundsTemplate);
    container().BindInterfacesAndSelfTo<SoundSettings>().AsSingle();
    // SettingsToggle fires this signal on the bus after each write.
    DeclareSignal<SettingsChanged>();
}

}  // namespace Vorn::Sound
