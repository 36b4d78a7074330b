// Joins the input system's pointer events and typing to the UI's event system.
#pragma once

#include "engine/core/Engine.h"

namespace Eng {

// From now until `engine` shuts down, every pointer event of the input system (the mouse and
// every touch) goes to EventSystem::Current(): down, move, up, and cancel (which ends a press
// without a click). Events are routed during the input update of the frame's EarlyUpdate
// phase. Call once per engine, after Input::AttachInput.
void AttachUiPointerRouting(Engine& engine);

// From now until `engine` shuts down, typed text of the keyboard goes to
// EventSystem::TextInput and the editing keys going down (Backspace, Delete, Enter, Escape,
// the left and right arrows, Home, End) to EventSystem::EditKeyPressed, both for the focused
// input field, during the input update. Call once per engine, after Input::AttachInput.
void AttachUiKeyboardRouting(Engine& engine);

}  // namespace Eng
