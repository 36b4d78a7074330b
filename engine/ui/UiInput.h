// Joins the input system's pointer events to the UI's pointer routing.
#pragma once

#include "engine/core/Engine.h"

namespace Eng {

// From now until `engine` shuts down, every pointer event of the input system (the mouse and
// every touch) goes to EventSystem::Current(): down, move, up, and cancel (which ends a press
// without a click). Events are routed during the input update of the frame's EarlyUpdate
// phase. Call once per engine, after Input::AttachInput.
void AttachUiPointerRouting(Engine& engine);

}  // namespace Eng
