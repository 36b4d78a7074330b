// The game module: the services of the crowd gameplay.
#pragma once

#include <string>

#include "src/core/app/ModuleInstaller.h"

namespace Halvren::Mobrush {

// "Game.Mobrush", priority 1000 (installed last, so the framework's services it builds on
// are initialised before its own), any build type, a start step that does nothing.
// Binds, each as one instance: MobrushGameSounds as GameSounds, itself and initializable.
class MobrushInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Game.Mobrush"; }
    std::int32_t Priority() const override { return Vorn::Core::Priority::Low; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;

private:
    Vorn::Core::EmptyModuleInitializer initializer_;
};

}  // namespace Halvren::Mobrush
