// The level flow's window templates.
#include "content/ui/LevelWindows.h"

#include "content/gameplay/GameplayContent.h"
#include "content/sounds/SoundContent.h"
#include "content/ui/TextShadow.h"
#include "content/ui/UiSkin.h"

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
#include "src/levels/revive/ReviveWindow.h"
#include "src/sounds/Bump.h"
#include "src/ui/BumpCrossFader.h"
#include "src/ui/SafeAreaScaler.h"
#include "src/ui/UiBackground.h"

namespace Mobrush::Content {

namespace {

const Eng::Color kShadow{0.05f, 0.10f, 0.28f, 0.45f};
const Eng::Color kCompleteRibbon{0.22f, 0.74f, 0.33f, 1.0f};
const Eng::Color kFailedRibbon{0.93f, 0.30f, 0.26f, 1.0f};
const Eng::Color kReviveRibbon{0.20f, 0.52f, 0.95f, 1.0f};
const Eng::Color kCountdownTrack{0.86f, 0.89f, 0.95f, 1.0f};
const Eng::Color kCountdownFill{0.20f, 0.52f, 0.95f, 1.0f};
const Eng::Color kQuietCaption{0.42f, 0.46f, 0.56f, 1.0f};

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

// A label in the display face, centred in its rectangle.
Eng::Text& AddText(Eng::GameObject& object, const std::string& value, float size, const Eng::Color& colour,
                   float outline = 0.09f) {
    Eng::Text& text = object.AddComponent<Eng::Text>();
    text.SetText(value);
    text.SetAlignment(Eng::TextAnchor::MiddleCenter);
    Skin::StyleLabel(text, size, colour, outline);
    return text;
}

// White outlined type with a soft drop shadow, readable over sky, track and crowds alike. The
// label is the front text; its shadow is a sibling drawn first.
Eng::Text& ShadowedLabel(Eng::GameObject& parent, const char* name, const std::string& value, float size,
                         float bottom, float top) {
    Eng::GameObject& group = parent.CreateChild(name);
    Band(group, bottom, top);
    Eng::GameObject& shadow = group.CreateChild("Shadow");
    Band(shadow, 0.0f, 1.0f).SetAnchoredPosition({0.0f, -size * 0.07f});
    AddText(shadow, value, size, kShadow, 0.11f).SetOutline(kShadow, 0.11f);
    Eng::GameObject& front = group.CreateChild("Text");
    Band(front, 0.0f, 1.0f);
    Eng::Text& label = AddText(front, value, size, Eng::Color::White());
    shadow.AddComponent<TextShadow>().label = label;
    return label;
}

Eng::Button& AddButton(Eng::GameObject& parent, const char* name, const std::string& caption,
                       const Skin::ButtonSkin& skin, Eng::Vec2 offset) {
    Eng::GameObject& object = parent.CreateChild(name);
    Box(object, {0.5f, 0.5f}, {600.0f, 210.0f}, offset);
    Eng::Button& button = Skin::StyleButton(object, skin);
    Eng::GameObject& label = object.CreateChild("Text");
    // Centred on the face above the lip the sprite draws along its bottom.
    Band(label, 0.0f, 1.0f).SetAnchoredPosition({0.0f, 10.0f});
    AddText(label, caption, 110.0f, skin.caption).SetOutline(skin.outline, 0.08f);
    return button;
}

// Everything a window shows that must stay clear of notches and rounded corners hangs here;
// the window's own rectangle (a tap target, a fader's pivot) keeps the whole screen.
Eng::GameObject& SafeArea(Eng::GameObject& root) {
    Eng::GameObject& area = root.CreateChild("SafeArea");
    Band(area, 0.0f, 1.0f);
    area.AddComponent<Vorn::Ui::SafeAreaScaler>();
    return area;
}

// The end-of-level windows: a card in the middle under a coloured ribbon with the headline,
// and one button, over the dimming background, popping in with the bump fader.
template <class W>
Eng::Button& BuildEndWindow(Eng::GameObject& root, const std::string& headline, const std::string& caption,
                            const Eng::Color& ribbon, const Skin::ButtonSkin& button) {
    Band(root, 0.0f, 1.0f);
    root.AddComponent<Vorn::Ui::BumpCrossFader>();
    W& window = root.AddComponent<W>();
    window.showBackground = true;
    Eng::GameObject& area = SafeArea(root);
    Eng::GameObject& card = area.CreateChild("Card");
    Box(card, {0.5f, 0.5f}, {880.0f, 500.0f}, {0.0f, -20.0f});
    Skin::StyleCard(card);
    Eng::GameObject& band = card.CreateChild("Ribbon");
    Box(band, {0.5f, 1.0f}, {960.0f, 230.0f}, {0.0f, 0.0f});
    Skin::StyleCard(band, ribbon);
    Eng::GameObject& title = band.CreateChild("Title");
    Band(title, 0.0f, 1.0f).SetAnchoredPosition({0.0f, 8.0f});
    AddText(title, headline, 124.0f, Eng::Color::White());
    return AddButton(card, caption.c_str(), caption, button, {0.0f, -50.0f});
}

void BuildHomeWindow(Eng::GameObject& root) {
    Band(root, 0.0f, 1.0f);
    // The whole screen is the start control: a clear image catches the tap for the button.
    root.AddComponent<Eng::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    Eng::Button& start = root.AddComponent<Eng::Button>();
    root.AddComponent<Vorn::Ui::BumpCrossFader>();
    auto& window = root.AddComponent<Halvren::LevelBased::HomeWindow>();
    window.startControl = start;
    Eng::GameObject& area = SafeArea(root);
    window.levelNumber = ShadowedLabel(area, "LevelNumber", "Level 1", 190.0f, 0.72f, 0.84f);

    Eng::GameObject& hint = area.CreateChild("TapToPlay");
    Band(hint, 0.12f, 0.19f);
    ShadowedLabel(hint, "Label", "Tap to play", 104.0f, 0.0f, 1.0f);
    auto& pulse = hint.AddComponent<Vorn::Sound::Bump>();
    pulse.scaleValue = 1.1f;
    pulse.scaleTime = 0.55f;

    // The corner kept for the sound, music and vibration toggles.
    Eng::GameObject& toggles = area.CreateChild("SettingsToggles");
    Eng::RectTransform& corner = Box(toggles, {1.0f, 1.0f}, {420.0f, 150.0f});
    corner.SetPivot({1.0f, 1.0f});
    corner.SetAnchoredPosition({-36.0f, -36.0f});
    BuildSoundToggles(toggles);
}

void BuildGameWindow(Eng::GameObject& root) {
    Band(root, 0.0f, 1.0f);
    root.AddComponent<Halvren::LevelBased::GameWindow>();
    // The choice panel (two pair cards at the bottom) on its band, and the place of the
    // tutorial's pointer, clear of the screen's cut-outs.
    Eng::GameObject& area = SafeArea(root);
    Eng::GameObject& choices = area.CreateChild("ChoicesPanel");
    Band(choices, 0.0f, 0.27f);
    auto& panel = Gameplay::AddChoicesPanel(choices);
    Eng::GameObject& tutorial = area.CreateChild("Tutorial");
    Band(tutorial, 0.0f, 1.0f);
    Gameplay::AddTutorialView(tutorial, panel);
}

// The revive offer: the end-of-level card with a countdown dial (a ring that empties as the
// seconds in its middle count down), the revive button and a quiet "No thanks" below it.
void BuildReviveWindow(Eng::GameObject& root) {
    using Halvren::LevelBased::ReviveWindow;
    Eng::Button& revive = BuildEndWindow<ReviveWindow>(root, "Continue?", "Revive", kReviveRibbon,
                                                       Skin::ChoiceCardSkin(true));
    ReviveWindow& window = *root.GetComponent<ReviveWindow>();
    window.reviveButton = revive;
    Eng::GameObject& card = *root.Find("SafeArea/Card");
    // The card grows downwards to hold the dial above the button and the refusal below it.
    Box(card, {0.5f, 0.5f}, {880.0f, 900.0f}, {0.0f, -20.0f});
    revive.gameObject().GetComponent<Eng::RectTransform>()->SetAnchoredPosition({0.0f, -170.0f});

    Eng::GameObject& dial = card.CreateChild("Countdown");
    Box(dial, {0.5f, 0.5f}, {300.0f, 300.0f}, {0.0f, 140.0f});
    // The round skin drawn whole (not sliced) is a disc.
    Eng::Image& track = dial.AddComponent<Eng::Image>();
    track.SetSprite(Skin::PillSprite());
    track.SetColor(kCountdownTrack);
    Eng::GameObject& fill = dial.CreateChild("Fill");
    Band(fill, 0.0f, 1.0f);
    Eng::Image& ring = fill.AddComponent<Eng::Image>();
    ring.SetSprite(Skin::PillSprite());
    ring.SetColor(kCountdownFill);
    ring.SetType(Eng::ImageType::Filled);
    ring.SetFillMethod(Eng::FillMethod::Radial360);
    ring.SetFillOrigin(2);
    window.fillImage = ring;
    Eng::GameObject& face = dial.CreateChild("Face");
    Box(face, {0.5f, 0.5f}, {220.0f, 220.0f});
    Eng::Image& disc = face.AddComponent<Eng::Image>();
    disc.SetSprite(Skin::PillSprite());
    disc.SetColor(Eng::Color::White());
    Eng::GameObject& seconds = face.CreateChild("Seconds");
    Band(seconds, 0.0f, 1.0f);
    window.secondsLabel = AddText(seconds, "3", 150.0f, kCountdownFill);

    Eng::GameObject& refuse = card.CreateChild("NoThanks");
    Box(refuse, {0.5f, 0.5f}, {520.0f, 110.0f}, {0.0f, -360.0f});
    refuse.AddComponent<Eng::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    // The button belongs to the window's tree and dies with it.
    refuse.AddComponent<Eng::Button>().onClick().AddListener([&window] { window.Refuse(); });
    Eng::GameObject& caption = refuse.CreateChild("Text");
    Band(caption, 0.0f, 1.0f);
    AddText(caption, "No thanks", 76.0f, kQuietCaption, 0.0f);
}

}  // namespace

void RegisterLevelWindows() {
    Eng::Templates::Register(kWindowBackground, [](Eng::GameObject& root) {
        Band(root, 0.0f, 1.0f);
        root.AddComponent<Eng::Image>().SetColor({0.04f, 0.06f, 0.16f, 0.6f});
        root.AddComponent<Eng::Button>();
        root.AddComponent<Vorn::Ui::UiBackground>();
    });
    Eng::Templates::Register("UI/HomeWindow", BuildHomeWindow);
    Eng::Templates::Register("UI/GameWindow", BuildGameWindow);
    Eng::Templates::Register("UI/LevelCompletedWindow", [](Eng::GameObject& root) {
        auto& next = BuildEndWindow<Halvren::LevelBased::LevelCompletedWindow>(
            root, "Level complete!", "Next", kCompleteRibbon, Skin::ChoiceCardSkin(true));
        root.GetComponent<Halvren::LevelBased::LevelCompletedWindow>()->nextButton = next;
    });
    Eng::Templates::Register("UI/LevelFailedWindow", [](Eng::GameObject& root) {
        auto& restart = BuildEndWindow<Halvren::LevelBased::LevelFailedWindow>(
            root, "Level failed", "Restart", kFailedRibbon,
            Skin::ButtonSkin{Skin::kAction, Eng::Color::White(), {0.46f, 0.20f, 0.02f, 1.0f}});
        root.GetComponent<Halvren::LevelBased::LevelFailedWindow>()->restartButton = restart;
    });
    Eng::Templates::Register("UI/ReviveWindow", BuildReviveWindow);
}

}  // namespace Mobrush::Content
