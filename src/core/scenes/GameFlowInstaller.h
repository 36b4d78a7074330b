// The game's flow module: the splash, the game-started awaiter and the start sequence.
#pragma once

#include <functional>

#include "src/core/app/ModuleInstaller.h"
#include "src/core/app/StartApp.h"

namespace Halvren::Flow {

// Lists the start sequence's commands on the StartApp chain, first step first. The steps are
// commands of the modules above the core, so the program's composition root writes it.
using StartSequence = std::function<void(Vorn::Core::SignalCommandBinder<Vorn::Core::StartApp>& chain)>;

// "Game.Flow": binds the splash (ISplash) and the GameStartedAwaiter, declares
// GameSceneLoaded and binds the StartApp flow to the start sequence it was given. Made
// without one, StartApp starts no commands.
class GameFlowInstaller : public Vorn::Core::ModuleInstaller {
public:
    GameFlowInstaller() = default;
    explicit GameFlowInstaller(StartSequence startSequence) : startSequence_(std::move(startSequence)) {}

    std::string Name() const override { return "Game.Flow"; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;

private:
    StartSequence startSequence_;
    Vorn::Core::EmptyModuleInitializer initializer_;
};

}  // namespace Halvren::Flow
