// Joins the input system to a frame loop.
#pragma once

#include "engine/core/Engine.h"

namespace Eng::Input {

// The order of the input update among the EarlyUpdate hooks. The platform's event polling
// (which feeds the devices) must run before it, at a lower order, so that what it fed is
// seen in the same frame.
inline constexpr int kInputUpdateOrder = 100;

// Runs the input update once per frame of `engine`, at the start of the frame, with the
// engine's unscaled time as input time. Starts from released devices and an empty queue, so a
// new engine (a test, a second launch) sees nothing of the previous one. Call once per engine.
HookHandle AttachInput(Engine& engine, int order = kInputUpdateOrder);

}  // namespace Eng::Input
