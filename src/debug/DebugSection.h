// Adding a section to the debug panel from any module.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace Vorn::Debug {

// Where a section shows: the tab id (one of "Settings/DebugTabSettingsData"'s ids; an unknown
// id puts it on the last tab), the place in the tab (lower first) and whether its own tab shows
// it at all.
struct DebugSectionPlacement {
    std::string tabId;
    std::int32_t priority = 0;
    bool needToShow = true;
};

// Registers the section template "DebugPanel/<name>": its root gets a RectTransform of the
// panel's width and `height` canvas units and a DebugComponent with `placement`, then `build`
// adds the section's own components and children. The panel shows it under the header `name`
// with every "DebugComponent" removed, so name it "<Header>DebugComponent". The section is made
// through the container when its tab is shown: its components receive their collaborators by
// injection, and it lives until another tab is shown or the panel closes.
//
// To add a section: write its components in the module's own folder, and its template (a call
// of this function) in content/debug/DebugSections.cpp, which lists every section. Registering
// a name again replaces the template. Main thread.
void RegisterDebugSection(const std::string& name, DebugSectionPlacement placement, float height,
                          Eng::TemplateBuilder build);

}  // namespace Vorn::Debug
