// The game's flow module: the splash, the game-started awaiter and the start sequence.
#pragma once

#include "src/core/app/ModuleInstaller.h"

namespace Halvren::Flow {

class GameFlowInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Game.Flow"; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;

private:
    Vorn::Core::EmptyModuleInitializer initializer_;
};

}  // namespace Halvren::Flow
