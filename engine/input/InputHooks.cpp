// Joins the input system to a frame loop.
#include "engine/input/InputHooks.h"

#include "engine/input/InputSystem.h"

namespace Eng::Input {

HookHandle AttachInput(Engine& engine, int order) {
    InputSystem::Instance().Reset();
    engine.AddShutdownAction([] { InputSystem::Instance().Reset(); });
    return engine.AddHook(EnginePhase::EarlyUpdate, order, [&engine] {
        InputSystem::Instance().Update(engine.timeState().unscaledTime);
    });
}

}  // namespace Eng::Input
