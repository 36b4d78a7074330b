// Replacing every scene but the loader and splash scenes with one scene.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "src/core/app/FrameRoutineRunner.h"
#include "src/core/flow/Command.h"

namespace Halvren::Flow {

// On the application's FrameRoutineRunner: unloads, one after the other and in the engine's
// order, every scene open when the switch starts whose name is neither "Loader" nor "Splash";
// then loads `Scene` additively, checks the load every 0.1 s of game time and, once it is
// done, makes `Scene` the active scene. With BlockExecution the command completes then;
// without, it completes at once while the switch goes on.
class SwitchSceneCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector);
    Eng::Task<> Execute() override;

    virtual std::string Scene() const = 0;
    virtual bool BlockExecution() const { return true; }

private:
    Eng::Ref<Vorn::Core::FrameRoutineRunner> runner_;
};

class SwitchToGameCommand : public SwitchSceneCommand {
public:
    std::string Scene() const override;
};

class StartGameSceneLoadingCommand : public SwitchSceneCommand {
public:
    std::string Scene() const override;
    bool BlockExecution() const override { return false; }
};

}  // namespace Halvren::Flow
