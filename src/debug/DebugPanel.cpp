// Setting up the panel's tabs and showing a tab's sections.
#include "src/debug/DebugPanel.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "src/debug/DebugComponent.h"

namespace Vorn::Debug {

namespace {

// Sorts the registered section templates into tabs once, at start, and rebuilds the page each time
// a tab is activated. Awake gathers the tabs, page and canvas group that Start relies on, while
// Inject supplies the container, the tab ids and the alpha controller. Start leaves each used tab
// with an ordered list of template paths and a click action; ActivateTab later turns those paths
// into objects on the page. Child objects are held through refs and checked at use, so one that
// has gone is passed over.
struct Section {
    std::string path;
    const DebugComponent* mark;
};

// Stable: sections of one priority keep the order they were found in.
std::vector<std::string> ByPriority(std::vector<Section> sections) {
    // Lower priorities come first: 5, 0, 5 becomes 0, 5, 5, with the two fives in their found
    // order.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const Section& a, const Section& b) { return a.mark->priority < b.mark->priority; });
    std::vector<std::string> paths;
    for (const Section& s : sections) paths.push_back(s.path);
    return paths;
}

}  // namespace

void DebugPanel::Inject(Eng::Injector& injector) {
    container_ = Eng::ContainerRef(injector.container());
    tabSettings_ = injector.Resolve<DebugTabSettings>();
    alphaController_ = injector.Resolve<DebugPanelAlphaController>();
}

void DebugPanel::Awake() {
    tabs_.clear();
    for (DebugTab* tab : gameObject().GetComponentsInChildren<DebugTab>(true)) tabs_.emplace_back(tab);
    page_ = gameObject().GetComponentInChildren<DebugPage>(true);
    canvasGroup_ = GetComponent<Eng::CanvasGroup>();
}

// Erases each match and searches on from the same position, because the rest of the text has moved
// there. "SoundDebugComponent" matches at 5, loses 14 characters and becomes "Sound"; a name
// without the mark comes back unchanged.
std::string DebugPanel::HeaderText(const std::string& templateName) {
    static const std::string mark = "DebugComponent";
    std::string text = templateName;
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
    return text;
}

void DebugPanel::Start() {
    // The section templates with their marks, in the order the resources list them.
    std::vector<Section> found;
    for (const std::string& path : Eng::Templates::List(SectionsFolder)) {
        const Eng::Template* tpl = Eng::Templates::Find(path);
        if (!tpl) continue;
        // The mark belongs to the template's prototype, so these pointers serve only while Start
        // runs; what is kept afterwards is the paths. A template without the mark is not a section
        // and is passed over.
        if (const auto* mark = tpl->Prototype().GetComponent<DebugComponent>()) found.push_back({path, mark});
    }
    sectionTemplates_.clear();
    for (const Section& s : found) sectionTemplates_.push_back(s.path);

    const auto& data = tabSettings_ ? tabSettings_->Data() : nullptr;
    tabIds_ = data ? data->ids : std::vector<std::string>{};
    // Five ids for four tabs stop here, before any tab is touched. Past this check each id index
    // is also a valid index into the tabs.
    if (tabIds_.size() > tabs_.size()) {
        Eng::Log::Error("<color=red>The debug panel has " + std::to_string(tabs_.size()) + " tabs for " +
                        std::to_string(tabIds_.size()) + " tab ids; it can not be set up</color>");
        return;
    }
    // Without this return, the last-tab index below, size minus one, would wrap around. Past it
    // there is at least one id and so at least one tab.
    if (tabIds_.empty()) {
        Eng::Log::Error("<color=red>The debug panel has no tab ids; it can not be set up</color>");
        return;
    }

    for (std::size_t i = 0; i < tabIds_.size(); ++i) {
        DebugTab* tab = tabs_[i].Get();
        if (!tab) continue;
        const std::string& id = tabIds_[i];
        tab->SetLabel(id);
        std::vector<Section> own;
        for (const Section& s : found)
            if (s.mark->tabId == id && s.mark->needToShow) own.push_back(s);
        tab->components = ByPriority(std::move(own));
        // The action is stored in the button, so it holds the panel and the tab weakly; a click
        // after either has gone does nothing.
        Eng::Ref<DebugPanel> self(this);
        Eng::Ref<DebugTab> target(tab);
        tab->OnClick([self, target] {
            if (DebugPanel* panel = self.Get())
                if (DebugTab* t = target.Get()) panel->ActivateTab(*t);
        });
        // Every used tab starts with the inactive look; ActivateTab lights the first one below.
        tab->ShowActive(false);
    }
    // Sections for a tab that does not exist go to the last one.
    std::vector<Section> homeless;
    // With the ids "Main" and "Audio", a section marked "Extra" goes to "Audio". These are sorted
    // among themselves and appended, so one of priority 0 still follows that tab's own section of
    // priority 5.
    for (const Section& s : found)
        if (std::find(tabIds_.begin(), tabIds_.end(), s.mark->tabId) == tabIds_.end()) homeless.push_back(s);
    if (DebugTab* last = tabs_[tabIds_.size() - 1].Get()) {
        for (std::string& path : ByPriority(std::move(homeless))) last->components.push_back(std::move(path));
    }
    // Tabs the settings leave without an id are not used.
    for (std::size_t i = tabIds_.size(); i < tabs_.size(); ++i)
        if (DebugTab* unused = tabs_[i].Get()) unused->gameObject().SetActive(false);

    // Must come after the lists are filled, since activation builds the page from the tab's
    // components.
    if (DebugTab* first = tabs_[0].Get()) ActivateTab(*first);
    // Registering calls ApplyValue at once with the stored alpha, which reaches the canvas group
    // found in Awake.
    if (alphaController_) alphaController_->SetInstance(this);
}

void DebugPanel::ActivateTab(DebugTab& tab) {
    // Switched off before the new tab is switched on, so activating the current tab again leaves
    // it lit and simply rebuilds its page.
    if (DebugTab* current = current_.Get()) current->ShowActive(false);
    tab.ShowActive(true);
    current_ = &tab;
    DebugPage* page = page_.Get();
    Eng::Container* container = container_.Get();
    if (!page || !container) return;
    page->Clear();
    for (const std::string& path : tab.components) {
        const Eng::Template* tpl = Eng::Templates::Find(path);
        if (!tpl) continue;
        // Declared outside the try block so that the handler can still reach a header made before
        // the failure.
        Eng::Ref<Eng::GameObject> header;
        try {
            header = &page->AddHeader(*container, HeaderText(tpl->name()));
            page->AddSection(*container, *tpl);
            page->AddLine(*container);
        } catch (const std::exception& error) {
            // The other sections still show; this one leaves no stray header behind.
            if (Eng::GameObject* h = header.Get()) {
                h->SetActive(false);
                Eng::Destroy(*h);
            }
            Eng::Log::Error("<color=red>The debug section " + path + " can not be shown</color>");
            Eng::Log::Exception(error);
        }
    }
}

void DebugPanel::Close() { Eng::Destroy(gameObject()); }

void DebugPanel::ApplyValue(float alpha) {
    // Without a canvas group the value has no effect here, though the controller still holds it.
    if (Eng::CanvasGroup* group = canvasGroup_.Get()) group->SetAlpha(alpha);
}

}  // namespace Vorn::Debug
