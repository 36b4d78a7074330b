// Registering debug section templates.
#include "src/debug/DebugSection.h"

#include "engine/ui/RectTransform.h"
#include "src/debug/DebugComponent.h"
#include "src/debug/DebugPanel.h"

namespace Vorn::Debug {

// Wraps a section's own build step in a template builder that first sizes and marks the root, and
// registers the result in the folder DebugPanel::Start lists. The name "SoundDebugComponent"
// becomes the path "DebugPanel/SoundDebugComponent". The builder owns copies of its inputs, since
// it can run after this call has returned.
void RegisterDebugSection(const std::string& name, DebugSectionPlacement placement, float height,
                          Eng::TemplateBuilder build) {
    Eng::Templates::Register(std::string(DebugPanel::SectionsFolder) + "/" + name,
                             [placement, height, build = std::move(build)](Eng::GameObject& root) {
                                 Eng::RectTransform& rect = Eng::EnsureRectTransform(root);
                                 rect.SetSizeDelta({0.0f, height});
                                 auto& mark = root.AddComponent<DebugComponent>();
                                 mark.tabId = placement.tabId;
                                 mark.priority = placement.priority;
                                 mark.needToShow = placement.needToShow;
                                 // Runs last, so it finds the rectangle and the mark already on
                                 // the root; an empty builder adds nothing more.
                                 if (build) build(root);
                             });
}

}  // namespace Vorn::Debug
