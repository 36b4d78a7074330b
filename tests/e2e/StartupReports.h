// The reports a sound start-up of the shipped game makes at error level, by design.
#pragma once

#include <string>

#include "engine/core/Application.h"

namespace Mobrush::Testing {

// True for a line that a start-up without faults still logs as an error: in the Debug flavour
// the "Enable saves" switch applies its value when it is added, and applying "on" while saving
// is not blocked for debugging reports that nothing was blocking. (The shipped settings name
// no remote configuration service; that is one warning, not an error.)
inline bool IsExpectedStartupReport(const std::string& text) {
    return Eng::Application::IsDebugFlavour() &&
           text.find("trying to remove Debug blocking context when it wasn't blocking!") != std::string::npos;
}

}  // namespace Mobrush::Testing
