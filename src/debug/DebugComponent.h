// The mark of a debug panel section: which tab shows it and where in the tab.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace Vorn::Debug {

// On the root of a section template under the resource folder "DebugPanel" (see
// DebugSection.h). The panel reads it from the template before making the section.
class DebugComponent : public Eng::Component {
public:
    // One of the tab ids of DebugTabSettingsData; any other id puts the section on the last tab.
    std::string tabId;
    // Lower first; sections of equal priority keep the order the panel found them in.
    std::int32_t priority = 0;
    // False hides the section from its own tab (a section on an unknown tab shows anyway).
    bool needToShow = true;
};

}  // namespace Vorn::Debug
