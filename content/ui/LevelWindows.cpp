// The level flow's window templates.
#include "content/ui/LevelWindows.h"

#include "content/gameplay/GameplayContent.h"
#include "content/sounds/SoundContent.h"
#include "content/ui/TextShadow.h"

#include <string>

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/levels/GameWindow.h"
#include "src/levels/HomeWindow.h"
#include "src/levels/LevelCompletedWindow.h"
#include "src/levels/LevelFailedWindow.h"
#include "src/sounds/Bump.h"
#include "src/ui/BumpCrossFader.h"
#include "src/ui/UiBackground.h"

namespace Mobrush::Content {

namespace {

const Eng::Color kShadow{0.05f, 0.12f, 0.30f, 0.55f};
const Eng::Color kPanel{1.0f, 1.0f, 1.0f, 0.96f};
const Eng::Color kInk{0.12f, 0.16f, 0.28f, 1.0f};
const Eng::Color kNextGreen{0.18f, 0.72f, 0.30f, 1.0f};
const Eng::Color kRestartRed{0.93f, 0.33f, 0.24f, 1.0f};

// A rectangle between two anchor heights, across the whole width (or its middle).
Eng::RectTransform& Band(Eng::GameObject& object, float bottom, float top, float left = 0.0f, float right = 1.0f) {
    Eng::RectTransform& rect = Eng::EnsureRectTransform(object);
    rect.SetAnchors({left, bottom}, {right, top});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

// A fixed-size rectangle centred on a point of its parent (anchor coordinates), offset in
// canvas units.
Eng::RectTransform& Box(Eng::GameObject& object, Eng::Vec2 anchor, Eng::Vec2 size, Eng::Vec2 offset = {0.0f, 0.0f}) {
    Eng::RectTransform& rect = Eng::EnsureRectTransform(object);
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return rect;
}

Eng::Text& AddText(Eng::GameObject& object, const std::string& value, float size, const Eng::Color& colour) {
    Eng::Text& text = object.AddComponent<Eng::Text>();
    text.SetText(value);
    text.SetFontSize(size);
    text.SetFontStyle(Eng::FontStyle::Bold);
    text.SetAlignment(Eng::TextAnchor::MiddleCenter);
    text.SetColor(colour);
    return text;
}

// White type with a soft shadow, readable over the sky and the track alike. The label is the
// front text; its shadow is a sibling drawn first.
Eng::Text& ShadowedLabel(Eng::GameObject& parent, const char* name, const std::string& value, float size,
                         float bottom, float top) {
    Eng::GameObject& group = parent.CreateChild(name);
    Band(group, bottom, top);
    Eng::GameObject& shadow = group.CreateChild("Shadow");
    Band(shadow, 0.0f, 1.0f).SetAnchoredPosition({6.0f, -8.0f});
    AddText(shadow, value, size, kShadow);
    Eng::GameObject& front = group.CreateChild("Text");
    Band(front, 0.0f, 1.0f);
    Eng::Text& label = AddText(front, value, size, Eng::Color::White());
    shadow.AddComponent<TextShadow>().label = label;
    return label;
}

Eng::Button& AddButton(Eng::GameObject& parent, const char* name, const std::string& caption, const Eng::Color& colour,
                       Eng::Vec2 offset) {
    Eng::GameObject& object = parent.CreateChild(name);
    Box(object, {0.5f, 0.5f}, {560.0f, 190.0f}, offset);
    object.AddComponent<Eng::Image>().SetColor(colour);
    Eng::Button& button = object.AddComponent<Eng::Button>();
    Eng::GameObject& label = object.CreateChild("Text");
    Band(label, 0.0f, 1.0f);
    AddText(label, caption, 96.0f, Eng::Color::White());
    return button;
}

// The end-of-level windows: a card in the middle with the headline and one button, over the
// dimming background, popping in with the bump fader.
template <class W>
Eng::Button& BuildEndWindow(Eng::GameObject& root, const std::string& headline, const std::string& caption,
                            const Eng::Color& colour) {
    Band(root, 0.0f, 1.0f);
    root.AddComponent<Vorn::Ui::BumpCrossFader>();
    W& window = root.AddComponent<W>();
    window.showBackground = true;
    Eng::GameObject& card = root.CreateChild("Card");
    Box(card, {0.5f, 0.5f}, {900.0f, 720.0f});
    card.AddComponent<Eng::Image>().SetColor(kPanel);
    Eng::GameObject& title = card.CreateChild("Title");
    Box(title, {0.5f, 0.5f}, {860.0f, 240.0f}, {0.0f, 150.0f});
    AddText(title, headline, 110.0f, kInk);
    return AddButton(card, caption.c_str(), caption, colour, {0.0f, -160.0f});
}

void BuildHomeWindow(Eng::GameObject& root) {
    Band(root, 0.0f, 1.0f);
    // The whole screen is the start control: a clear image catches the tap for the button.
    root.AddComponent<Eng::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    Eng::Button& start = root.AddComponent<Eng::Button>();
    root.AddComponent<Vorn::Ui::BumpCrossFader>();
    auto& window = root.AddComponent<Halvren::LevelBased::HomeWindow>();
    window.startControl = start;
    window.levelNumber = ShadowedLabel(root, "LevelNumber", "Level 1", 170.0f, 0.70f, 0.82f);

    Eng::GameObject& hint = root.CreateChild("TapToPlay");
    Band(hint, 0.16f, 0.24f);
    ShadowedLabel(hint, "Label", "Tap to play", 92.0f, 0.0f, 1.0f);
    auto& pulse = hint.AddComponent<Vorn::Sound::Bump>();
    pulse.scaleValue = 1.12f;
    pulse.scaleTime = 0.6f;

    // The corner kept for the sound, music and vibration toggles.
    Eng::GameObject& toggles = root.CreateChild("SettingsToggles");
    Eng::RectTransform& corner = Box(toggles, {1.0f, 1.0f}, {420.0f, 150.0f});
    corner.SetPivot({1.0f, 1.0f});
    corner.SetAnchoredPosition({-36.0f, -36.0f});
    BuildSoundToggles(toggles);
}

void BuildGameWindow(Eng::GameObject& root) {
    Band(root, 0.0f, 1.0f);
    root.AddComponent<Halvren::LevelBased::GameWindow>();
    // The choice panel (two pair cards at the bottom) on its band, and the place of the
    // tutorial's pointer.
    Eng::GameObject& choices = root.CreateChild("ChoicesPanel");
    Band(choices, 0.0f, 0.27f);
    Gameplay::AddChoicesPanel(choices);
    Band(root.CreateChild("Tutorial"), 0.0f, 1.0f);
}

}  // namespace

void RegisterLevelWindows() {
    Eng::Templates::Register(kWindowBackground, [](Eng::GameObject& root) {
        Band(root, 0.0f, 1.0f);
        root.AddComponent<Eng::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.55f});
        root.AddComponent<Eng::Button>();
        root.AddComponent<Vorn::Ui::UiBackground>();
    });
    Eng::Templates::Register("UI/HomeWindow", BuildHomeWindow);
    Eng::Templates::Register("UI/GameWindow", BuildGameWindow);
    Eng::Templates::Register("UI/LevelCompletedWindow", [](Eng::GameObject& root) {
        auto& next = BuildEndWindow<Halvren::LevelBased::LevelCompletedWindow>(root, "Level complete!", "Next",
                                                                               kNextGreen);
        root.GetComponent<Halvren::LevelBased::LevelCompletedWindow>()->nextButton = next;
    });
    Eng::Templates::Register("UI/LevelFailedWindow", [](Eng::GameObject& root) {
        auto& restart = BuildEndWindow<Halvren::LevelBased::LevelFailedWindow>(root, "Level failed", "Restart",
                                                                               kRestartRed);
        root.GetComponent<Halvren::LevelBased::LevelFailedWindow>()->restartButton = restart;
    });
}

}  // namespace Mobrush::Content
