// The debug panel: tabs along the top, the current tab's sections on the page below.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/CanvasGroup.h"
#include "src/debug/DebugPage.h"
#include "src/debug/DebugTab.h"
#include "src/debug/DebugTabSettings.h"
#include "src/debug/DebugViewParameter.h"

namespace Vorn::Debug {

// Made from the template "Debug Panel" by the debug button. The tabs are the DebugTab
// components among the panel's children, in hierarchy order; the page is the DebugPage among
// them; the canvas group is the one on the panel's own object.
//
// When it starts, every section template under the resource folder "DebugPanel" is handed to
// the tab whose id its DebugComponent names (those with needToShow), ordered by priority;
// templates naming no tab id go to the last tab whatever their needToShow. The first tab is
// then shown, and the panel registers with DebugPanelAlphaController. Activating a tab puts,
// for each of its templates in order, a header (the template's name without
// "DebugComponent"), the section made through the container, and a separation line on the
// page. A section that cannot be made is logged and left out; the rest of the tab shows.
//
// A settings asset with more tab ids than the template has tabs cannot be set up: that is
// logged as an error and the panel shows no sections. Main thread.
class DebugPanel : public Eng::Component, public Eng::IInjectable, public DebugViewParameter<float> {
public:
    static constexpr const char* SectionsFolder = "DebugPanel";

    void Inject(Eng::Injector& injector) override;
    void Awake() override;
    void Start() override;

    // Bound to the panel's close control: destroys the panel's object.
    void Close();
    // The canvas group's alpha.
    void ApplyValue(float alpha) override;

    void ActivateTab(DebugTab& tab);

    const std::vector<Eng::Ref<DebugTab>>& tabs() const { return tabs_; }
    DebugTab* currentTab() const { return current_.Get(); }
    DebugPage* page() const { return page_.Get(); }
    const std::vector<std::string>& tabIds() const { return tabIds_; }

    // The header shown above a section: its template's name with every "DebugComponent" removed.
    static std::string HeaderText(const std::string& templateName);

private:
    Eng::ContainerRef container_;
    std::shared_ptr<DebugTabSettings> tabSettings_;
    std::shared_ptr<DebugPanelAlphaController> alphaController_;
    std::vector<Eng::Ref<DebugTab>> tabs_;
    Eng::Ref<DebugPage> page_;
    Eng::Ref<Eng::CanvasGroup> canvasGroup_;
    Eng::Ref<DebugTab> current_;
    std::vector<std::string> tabIds_;
    // Every section template's path found at start.
    std::vector<std::string> sectionTemplates_;
};

}  // namespace Vorn::Debug
