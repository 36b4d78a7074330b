// Binding paths ("<Pointer>/position", "<Keyboard>/leftCtrl") and the controls they name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputControl.h"
#include "engine/input/InputError.h"

namespace Eng::Input {

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The controls a binding path names. Names compare without regard to case. "<Pointer>"
// stands for both the mouse and the touch screen. A layout of a device this engine does not
// have ("<Gamepad>/buttonSouth") names no control: such a binding simply never triggers.
// Throws InputError for a malformed path or an unknown control of a known device.
std::vector<ControlRef> ResolveControlPath(std::string_view path);

}  // namespace Eng::Input
