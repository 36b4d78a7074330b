// The debug panel, its header and line, and the option views.
#include "content/debug/DebugTemplates.h"

#include <memory>

#include "content/debug/SwitchKnob.h"
#include "content/ui/Widgets.h"
#include "engine/core/Template.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/debug/DebugButton.h"
#include "src/debug/DebugComponentHeader.h"
#include "src/debug/DebugPage.h"
#include "src/debug/DebugPanel.h"
#include "src/debug/DebugTab.h"
#include "src/debug/RuntimeOptionView.h"
#include "src/debug/ToggleOptionView.h"

namespace Mobrush::Content {

namespace W = Widgets;
using Eng::GameObject;
using Eng::TextAnchor;
using Eng::Vec2;

namespace {

// Builds the debug interface as object trees in code, with no scene assets. Each builder receives
// an empty root, places it, adds widgets and hands references to them to the component that drives
// them. RegisterDebugTemplates ties the builders to paths. The page stores the header and line
// templates as paths, not objects, so both must be registered under the same constants.
constexpr Eng::Color kPanelBackground{0.07f, 0.08f, 0.11f, 0.94f};
constexpr Eng::Color kLineColour{0.36f, 0.38f, 0.45f, 1.0f};
constexpr int kTabCount = 4;
constexpr float kTabsHeight = 110.0f;
constexpr float kMargin = 20.0f;

// The switch animation: "Toggle" moves between "On" and "Off".
std::shared_ptr<const Eng::AnimatorController> SwitchAnimation() {
    // Built once, on the first call, and shared by every switch. The controller is const because a
    // change for one switch would reach them all.
    static const auto controller = [] {
        auto c = std::make_shared<Eng::AnimatorController>();
        c->parameters = {{Vorn::Debug::ToggleOptionView::ToggleTrigger, Eng::AnimatorParameterType::Trigger, 0.0f}};
        // SwitchKnob compares the state with the literal "On", so OnState must keep that name or
        // the knob stays at the left end.
        c->states = {{Vorn::Debug::ToggleOptionView::OffState, 0.12f, false}, {Vorn::Debug::ToggleOptionView::OnState, 0.12f, false}};
        const Eng::AnimatorCondition toggled{Vorn::Debug::ToggleOptionView::ToggleTrigger, Eng::AnimatorCondition::Mode::If, 0.0f};
        // Both directions wait for the same trigger, so one trigger flips whichever state is
        // current; it carries no on or off value of its own.
        c->transitions = {{Vorn::Debug::ToggleOptionView::OffState, Vorn::Debug::ToggleOptionView::OnState, {toggled}},
                          {Vorn::Debug::ToggleOptionView::OnState, Vorn::Debug::ToggleOptionView::OffState, {toggled}}};
        return std::shared_ptr<const Eng::AnimatorController>(c);
    }();
    return controller;
}

void BuildPanel(GameObject& root) {
    W::Place(root, W::Fill());
    root.AddComponent<Eng::Image>().SetColor(kPanelBackground);
    root.AddComponent<Eng::CanvasGroup>();
    auto& panel = root.AddComponent<Vorn::Debug::DebugPanel>();

    // Stretched to the root's width less 190: the left margin of 20, a gap of 20, the close
    // button's 130 and the right margin of 20.
    GameObject& tabs = W::Rect(root, "Tabs", {{0, 1}, {1, 1}, {0, 1}, {kMargin, -kMargin}, {-190.0f, kTabsHeight}});
    auto& row = tabs.AddComponent<Eng::HorizontalLayoutGroup>();
    row.spacing = 10.0f;
    row.childControlWidth = true;
    row.childControlHeight = true;
    for (int i = 0; i < kTabCount; ++i) {
        Eng::Button& button = W::Button(tabs, "Tab " + std::to_string(i + 1), W::At({0, 0}, {0, 0}, {100, kTabsHeight}), "",
                                        Eng::Color::White(), 40.0f);
        auto& tab = button.gameObject().AddComponent<Vorn::Debug::DebugTab>();
        tab.button = &button;
        tab.background = button.gameObject().GetComponent<Eng::Image>();
        tab.label = button.gameObject().GetComponentInChildren<Eng::Text>();
        // Comes after the references are set, so the tab has its background and label when it is
        // shown as inactive.
        tab.ShowActive(false);
    }

    Eng::Button& close = W::Button(root, "Close", W::At({1, 1}, {-kMargin, -kMargin}, {130, kTabsHeight}), "X",
                                   W::Palette::kDanger, 48.0f);
    // The listener holds a Ref, not the panel's address, so a click that comes after the panel is
    // destroyed does nothing.
    Eng::Ref<Vorn::Debug::DebugPanel> closing(&panel);
    close.onClick().AddListener([closing] {
        if (auto* p = closing.Get()) p->Close();
    });

    // 20 + 110 + 20 = 150, the distance from the root's top edge to the page.
    const float pageTop = kMargin + kTabsHeight + kMargin;
    // The page is 170 shorter than the root and its centre sits 65 lower, which leaves 150 free
    // above it and 20 below.
    GameObject& pageObject = W::Rect(root, "Page", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -(pageTop - kMargin) / 2.0f},
                                                    {-2.0f * kMargin, -(pageTop + kMargin)}});
    auto& page = pageObject.AddComponent<Vorn::Debug::DebugPage>();
    page.headerTemplate = kDebugHeaderTemplate;
    page.lineTemplate = kDebugLineTemplate;
    GameObject& content = W::Rect(pageObject, "Content", W::Fill());
    auto& column = content.AddComponent<Eng::VerticalLayoutGroup>();
    column.padding = {10, 10, 10, 10};
    column.spacing = 12.0f;
    column.childControlWidth = true;
    // Rows keep their heights; otherwise the spare height of a short page would be shared out
    // among them.
    column.childForceExpandHeight = false;
    page.content = &content;
}

// The width of 0 is for a parent layout to fill, as the page's column does with childControlWidth;
// only the height of 56 counts there. The other row templates below are placed the same way.
void BuildHeader(GameObject& root) {
    W::Place(root, W::At({0.5f, 1}, {0, 0}, {0, 56}));
    auto& header = root.AddComponent<Vorn::Debug::DebugComponentHeader>();
    Eng::Text& text = W::Label(root, "Text", W::Fill(), "", 42.0f, TextAnchor::MiddleLeft, W::Palette::kAccent);
    text.SetFontStyle(Eng::FontStyle::Bold);
    header.label = &text;
}

void BuildLine(GameObject& root) {
    W::Place(root, W::At({0.5f, 1}, {0, 0}, {0, 4}));
    root.AddComponent<Eng::Image>().SetColor(kLineColour);
}

// The top 60 units hold the name and the value, which meet at 0.7 of the width. Below them the
// slider lies between the limits' labels.
void BuildRuntimeOptionView(GameObject& root) {
    W::Place(root, W::At({0.5f, 1}, {0, 0}, {0, 150}));
    auto& view = root.AddComponent<Vorn::Debug::RuntimeOptionView>();
    view.nameText = &W::Label(root, "Name", {{0, 1}, {0.7f, 1}, {0, 1}, {10, 0}, {-10, 60}}, "", 38.0f);
    view.valueText = &W::Label(root, "Value", {{0.7f, 1}, {1, 1}, {1, 1}, {-10, 0}, {-10, 60}}, "", 38.0f,
                               TextAnchor::MiddleRight, W::Palette::kAccent);
    view.minText = &W::Label(root, "Min", W::At({0, 0}, {10, 10}, {120, 70}), "", 30.0f, TextAnchor::MiddleLeft,
                             W::Palette::kMuted);
    view.maxText = &W::Label(root, "Max", W::At({1, 0}, {-10, 10}, {120, 70}), "", 30.0f, TextAnchor::MiddleRight,
                             W::Palette::kMuted);
    // 300 narrower than the row and centred, so 150 stays free on each side. The limits' labels
    // end 130 from their edge, which leaves a gap of 20.
    view.slider = &W::Slider(root, "Slider", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-300, 30}});
}

void BuildToggleOptionView(GameObject& root) {
    W::Place(root, W::At({0.5f, 1}, {0, 0}, {0, 100}));
    auto& view = root.AddComponent<Vorn::Debug::ToggleOptionView>();
    view.nameText = &W::Label(root, "Name", {{0, 0}, {0.75f, 1}, {0, 0.5f}, {10, 0}, {-10, 0}}, "", 38.0f);
    // The switch starts 160 from the right edge and the name ends at 0.75 of the width, so they
    // stay apart on rows at least 640 wide.
    Eng::Toggle& toggle = W::Switch(root, "Switch", W::At({1, 0.5f}, {-10, 0}, {150, 70}));
    view.toggle = &toggle;
    // The view and the knob share this one animator, so the knob follows the state that the view's
    // switch is in.
    auto& animator = toggle.gameObject().AddComponent<Eng::Animator>();
    animator.SetController(SwitchAnimation());
    view.animator = &animator;
    Eng::Image& knob = W::Panel(toggle.gameObject(), "Knob", W::At({0, 0.5f}, {0, 0}, {66, 66}), W::Palette::kText);
    // Lets a tap on the knob pass through to the switch beneath it.
    knob.SetRaycastTarget(false);
    knob.gameObject().AddComponent<SwitchKnob>().animator = &animator;
}

}  // namespace

void RegisterDebugTemplates() {
    Eng::Templates::Register(Vorn::Debug::DebugButton::PanelTemplate, BuildPanel);
    Eng::Templates::Register(kDebugHeaderTemplate, BuildHeader);
    Eng::Templates::Register(kDebugLineTemplate, BuildLine);
    Eng::Templates::Register(kRuntimeOptionViewTemplate, BuildRuntimeOptionView);
    Eng::Templates::Register(kToggleOptionViewTemplate, BuildToggleOptionView);
    RegisterDebugSections();
}

}  // namespace Mobrush::Content
