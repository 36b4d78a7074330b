// A debug panel set up as the game sets it up, for the debug module's tests: the module's
// services in a container, a plain panel template, and sections the test registers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"
#include "engine/di/Instantiation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/debug/DebugButton.h"
#include "src/debug/DebugComponentHeader.h"
#include "src/debug/DebugOptions.h"
#include "src/debug/DebugPage.h"
#include "src/debug/DebugPanel.h"
#include "src/debug/DebugSection.h"
#include "src/debug/DebugTab.h"
#include "src/debug/DebugTabSettings.h"
#include "src/debug/DebugViewParameter.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Debug::Testing {

inline constexpr const char* kHeader = "Test/DebugHeader";
inline constexpr const char* kLine = "Test/DebugLine";

// The panel template "Debug Panel" with `tabs` tabs; the shipped tab settings name the ids
// "Main", "Level", "Saves" and "Wallet".
inline void RegisterPanelTemplate(int tabs = 4) {
    Eng::Templates::Register(DebugButton::PanelTemplate, [tabs](Eng::GameObject& root) {
        Eng::EnsureRectTransform(root).Stretch();
        root.AddComponent<Eng::CanvasGroup>();
        auto& panel = root.AddComponent<DebugPanel>();
        Eng::GameObject& row = root.CreateChild("Tabs");
        for (int i = 0; i < tabs; ++i) {
            Eng::GameObject& go = row.CreateChild("Tab " + std::to_string(i + 1));
            auto& tab = go.AddComponent<DebugTab>();
            tab.background = &go.AddComponent<Eng::Image>();
            tab.button = &go.AddComponent<Eng::Button>();
            tab.label = &go.CreateChild("Label").AddComponent<Eng::Text>();
        }
        Eng::GameObject& close = root.CreateChild("Close");
        Eng::Ref<DebugPanel> target(&panel);
        close.AddComponent<Eng::Button>().onClick().AddListener([target] {
            if (auto* p = target.Get()) p->Close();
        });
        Eng::GameObject& pageObject = root.CreateChild("Page");
        auto& page = pageObject.AddComponent<DebugPage>();
        page.headerTemplate = kHeader;
        page.lineTemplate = kLine;
        Eng::GameObject& content = pageObject.CreateChild("Content");
        Eng::EnsureRectTransform(content).Stretch();
        content.AddComponent<Eng::VerticalLayoutGroup>();
        page.content = &content;
    });
    Eng::Templates::Register(kHeader, [](Eng::GameObject& root) {
        Eng::EnsureRectTransform(root).SetSizeDelta({0, 50});
        root.AddComponent<DebugComponentHeader>().label = &root.CreateChild("Text").AddComponent<Eng::Text>();
    });
    Eng::Templates::Register(kLine, [](Eng::GameObject& root) { Eng::EnsureRectTransform(root).SetSizeDelta({0, 4}); });
}

// Removes every section and the templates above (templates are process-wide).
inline void UnregisterAll() {
    for (const auto& path : Eng::Templates::List(DebugPanel::SectionsFolder)) Eng::Templates::Unregister(path);
    Eng::Templates::Unregister(DebugButton::PanelTemplate);
    Eng::Templates::Unregister(kHeader);
    Eng::Templates::Unregister(kLine);
}

class DebugPanelFixture {
public:
    explicit DebugPanelFixture(bool debugFlavour = true) {
        container.BindInstance(std::make_shared<RuntimeOptions>(debugFlavour));
        container.BindInstance(std::make_shared<ToggleOptions>(debugFlavour));
        container.Bind<DebugPanelAlphaController>().AsSingle();
        container.Bind<DebugButtonVisibilityController>().AsSingle();
        container.BindInterfacesAndSelfTo<DebugTabSettings>().AsSingle();
    }
    ~DebugPanelFixture() { UnregisterAll(); }

    void Start() {
        container.Start();
        canvas = &Eng::GameObject::Create("Canvas");
        Eng::EnsureRectTransform(*canvas);
        canvas->AddComponent<Eng::Canvas>();
    }

    // The panel made as the debug button makes it, started.
    DebugPanel& OpenPanel() {
        Eng::GameObject& made =
            Eng::InstantiateInjected(container, *Eng::Templates::Find(DebugButton::PanelTemplate), &canvas->transform());
        harness.RunFrames(1);
        return *made.GetComponent<DebugPanel>();
    }

    // The names of the page's elements and the texts of its headers, in page order, leaving
    // out what is on its way out.
    static std::vector<std::string> PageNames(const DebugPanel& panel) {
        std::vector<std::string> names;
        for (const auto& child : panel.page()->content->children()) {
            if (!child->activeSelf()) continue;
            if (auto* header = child->GetComponent<DebugComponentHeader>())
                names.push_back("header:" + header->text());
            else
                names.push_back(child->name());
        }
        return names;
    }
    static std::vector<std::string> Components(const DebugTab& tab) {
        std::vector<std::string> names;
        for (const auto& path : tab.components) names.push_back(path.substr(path.rfind('/') + 1));
        return names;
    }

    Eng::Testing::EngineHarness harness;
    Eng::Container container;
    Eng::GameObject* canvas = nullptr;
};

}  // namespace Vorn::Debug::Testing
