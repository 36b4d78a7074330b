// The window template an editor would have made for ads.
#include "content/ui/AdTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ads/FakeAdWindow.h"
#include "src/ui/UiBuilder.h"

namespace Mobrush::Content {

namespace {

// Builds the placeholder ad window in code and registers the builder as a template.
// RegisterAdTemplates hands over BuildFakeAdWindow under a path derived from the window's type.
// When run, the builder fills the given root with a panel, the FakeAdWindow component, texts and
// two buttons. The component is added before the rest because it receives references to parts of
// the tree, and the click handlers call back into it.
const Eng::Color kFakeAdPanel{0.16f, 0.17f, 0.22f, 0.97f};
const Eng::Color kWatch{0.25f, 0.75f, 0.35f, 1.0f};
const Eng::Color kCancel{0.85f, 0.30f, 0.30f, 1.0f};

// The anchors are fractions of the parent, so the text's rectangle follows the parent's size: on a
// parent 1920 units high, the title's 0.72 to 0.85 gives a band about 250 units high. The returned
// label lets the caller set a bold style or keep a reference.
Eng::Text& Label(Eng::GameObject& parent, const char* name, const std::string& text, float size,
                 Eng::Vec2 anchorMin, Eng::Vec2 anchorMax) {
    Eng::GameObject& object = parent.CreateChild(name);
    Eng::RectTransform& rect = Eng::EnsureRectTransform(object);
    rect.Stretch(anchorMin, anchorMax);
    Eng::Text& label = object.AddComponent<Eng::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(Eng::Color::White());
    label.SetAlignment(Eng::TextAnchor::MiddleCenter);
    return label;
}

// The image sits on the button's own object and the label is a child filling it, so the caption
// draws over the coloured face.
Eng::Button& ButtonWithLabel(Eng::GameObject& parent, const char* name, const char* text,
                             const Eng::Color& colour, Eng::Vec2 anchorMin, Eng::Vec2 anchorMax) {
    Eng::GameObject& object = parent.CreateChild(name);
    Eng::RectTransform& rect = Eng::EnsureRectTransform(object);
    rect.Stretch(anchorMin, anchorMax);
    object.AddComponent<Eng::Image>().SetColor(colour);
    Eng::Button& button = object.AddComponent<Eng::Button>();
    Label(object, "Label", text, 64.0f, {0.0f, 0.0f}, {1.0f, 1.0f})
        .SetFontStyle(Eng::FontStyle::Bold);
    return button;
}

}  // namespace

void BuildFakeAdWindow(Eng::GameObject& root) {
    using Halvren::Core::Advertising::FakeAdWindow;
    Eng::EnsureRectTransform(root).Stretch();
    root.AddComponent<Eng::Image>().SetColor(kFakeAdPanel);
    FakeAdWindow& window = root.AddComponent<FakeAdWindow>();

    Label(root, "Title", "Fake ad", 120.0f, {0.0f, 0.72f}, {1.0f, 0.85f})
        .SetFontStyle(Eng::FontStyle::Bold);
    window.placement = Label(root, "Placement", "", 60.0f, {0.0f, 0.62f}, {1.0f, 0.70f});
    // The hint sits under an object of its own, so the window holds one reference to the whole
    // block and not to the text alone.
    Eng::GameObject& rewarded = root.CreateChild("RewardedOnly");
    Eng::RectTransform& rewardedRect = Eng::EnsureRectTransform(rewarded);
    rewardedRect.Stretch({0.0f, 0.52f}, {1.0f, 0.60f});
    Label(rewarded, "Hint", "Rewarded: Watch grants the reward", 44.0f, {0.0f, 0.0f}, {1.0f, 1.0f});
    window.enableWhenRewarded = rewarded;

    // The buttons belong to the window's tree and die with it.
    ButtonWithLabel(root, "Watch", "Watch", kWatch, {0.15f, 0.32f}, {0.85f, 0.42f})
        .onClick()
        .AddListener([&window] { window.Watch(); });
    ButtonWithLabel(root, "Cancel", "Cancel", kCancel, {0.15f, 0.18f}, {0.85f, 0.28f})
        .onClick()
        .AddListener([&window] { window.Cancel(); });
}

void RegisterAdTemplates() {
    // The last part of the path comes from the window's type through the UI builder's own helper,
    // so the name is not spelled out a second time here.
    Eng::Templates::Register(
        "UI/" + Vorn::Ui::UiBuilder::WindowName<Halvren::Core::Advertising::FakeAdWindow>(),
        BuildFakeAdWindow);
}

}  // namespace Mobrush::Content
