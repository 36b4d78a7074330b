// Closing the game scene.
#pragma once

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "src/core/app/FrameRoutineRunner.h"
#include "src/core/flow/Command.h"

namespace Halvren::Flow {

// On the application's FrameRoutineRunner: unloads "Game"; completes when that is done.
class UnloadGameSceneCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector);
    Eng::Task<> Execute() override;

private:
    Eng::Ref<Vorn::Core::FrameRoutineRunner> runner_;
};

}  // namespace Halvren::Flow
