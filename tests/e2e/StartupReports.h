// The reports a sound start-up of the shipped game makes at error level, by design.
#pragma once

#include <string>

#include "engine/core/Application.h"

namespace Mobrush::Testing {

// True for a line that a start-up without faults still logs as an error:
// - the shipped settings name no remote configuration service: its absence is reported once,
//   and the built-in texts stand in;
// - in the Debug flavour the "Enable saves" switch applies its value when it is added, and
//   applying "on" while saving is not blocked for debugging reports that nothing was blocking.
inline bool IsExpectedStartupReport(const std::string& text) {
    if (text.find("No remote config URL is configured") != std::string::npos) return true;
    return Eng::Application::IsDebugFlavour() &&
           text.find("trying to remove Debug blocking context when it wasn't blocking!") != std::string::npos;
}

}  // namespace Mobrush::Testing
