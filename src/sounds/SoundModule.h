// The sound module: sound, music, vibrations and their settings.
#pragma once

#include <string>

#include "src/core/app/ModuleInstaller.h"

namespace Vorn::Sound {

// The resource template the sound service's object is made from.
inline constexpr const char* kSoundsTemplate = "Sounds";

// "Vorn.Sound", priority 100, any build type, a start step that does nothing. Binds, each as
// one instance: the haptics library (the desktop's recording stand-in, as
// Sdk::Haptics::IHaptics and itself), IVibrations to Vibrations, Sounds as ISounds and
// initializable, the SoundsView of a new object made from the "Sounds" template, and
// SoundSettings as itself and initializable. Declares SettingsChanged. The game module binds
// its GameSounds.
class SoundModule : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Vorn.Sound"; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;

private:
    Vorn::Core::EmptyModuleInitializer initializer_;
};

}  // namespace Vorn::Sound
