// The choice panel with its pair cards, and the bot's decision timer.
#include <exception>

#include "content/gameplay/ChoiceFeel.h"
#include "content/gameplay/GameplayContent.h"
#include "content/gameplay/GameplayLook.h"
#include "content/ui/UiSkin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/PanelPulse.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/gameplay/makers/BotDecisionTimer.h"
#include "src/gameplay/makers/Timer.h"
#include "src/gameplay/panel/ChoicePairAnimator.h"
#include "src/gameplay/panel/ChoicePairView.h"
#include "src/gameplay/panel/ChoicePanelAnimator.h"
#include "src/gameplay/panel/ChoicesPanelView.h"
#include "src/sounds/TapSound.h"

namespace Mobrush::Content::Gameplay {

using namespace Halvren::Mobrush;

namespace {

// A card is 400 x 300 canvas units. Its anchors sit at the panel's upper left corner, so the
// panel's spots (250, -150) and (925, -150) are card centres; the layout's row of two cards
// (275 apart, centred in the 1175 wide panel) puts them exactly there.
constexpr Eng::Vec2 kCardSize{400.0f, 300.0f};
constexpr Eng::Vec2 kPanelSize{1175.0f, 400.0f};
constexpr float kCardSpacing = 275.0f;
constexpr Eng::Vec2 kButtonSize{360.0f, 120.0f};
constexpr Eng::Color kCardColour{1.0f, 1.0f, 1.0f, 0.82f};

// A rounded key coloured by the sign of the choice it carries (the positive button always
// carries a positive choice), giving under the finger, popping when tapped and sending its
// choice to the gate (ChoiceFeel).
Panel::ChoiceView& BuildButton(Eng::GameObject& card, const char* name, float y, bool positive) {
    Eng::GameObject& object = card.CreateChild(name);
    auto& rect = object.AddComponent<Eng::RectTransform>();
    rect.SetSizeDelta(kButtonSize);
    rect.SetAnchoredPosition({0.0f, y});
    const Skin::ButtonSkin skin = Skin::ChoiceCardSkin(positive);
    auto& button = Skin::StyleButton(object, skin);
    // The tap's sound and haptic as the button is used.
    object.AddComponent<Vorn::Sound::TapSoundButton>();
    Eng::GameObject& labelObject = object.CreateChild("Text");
    labelObject.AddComponent<Eng::RectTransform>().Stretch();
    auto& label = labelObject.AddComponent<Eng::Text>();
    Skin::StyleLabel(label, 64.0f, skin.caption, 0.09f, skin.outline);
    label.SetAlignment(Eng::TextAnchor::MiddleCenter);
    auto& view = object.AddComponent<Panel::ChoiceView>();
    view.choiceButton = button;
    view.choiceText = label;
    view.disabledColor = kUsedButton;
    auto& pop = object.AddComponent<Eng::PanelPulse>();
    pop.SetPulsing(false);
    pop.popAmount = 0.45f;
    auto& feel = object.AddComponent<ChoiceFeel>();
    feel.choiceView = view;
    feel.pop = pop;
    feel.flightColour = skin.face;
    return view;
}

void BuildPairCard(Eng::GameObject& root) {
    auto& rect = root.AddComponent<Eng::RectTransform>();
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetSizeDelta(kCardSize);
    // A light rounded card holds the pair together, so the two keys read as one pair.
    Skin::StyleCard(root, kCardColour).SetRaycastTarget(false);
    auto& animator = root.AddComponent<Panel::ChoicePairAnimator>();
    animator.rectTransform = rect;
    auto& pair = root.AddComponent<Panel::ChoicePairView>();
    // The positive choice above the negative one.
    pair.PositiveChoice = BuildButton(root, "Positive", 70.0f, true);
    pair.NegativeChoice = BuildButton(root, "Negative", -70.0f, false);
    pair.choicePairAnimator = animator;
}

}  // namespace

Panel::ChoicesPanelView& AddChoicesPanel(Eng::GameObject& place) {
    Eng::GameObject& object = place.CreateChild("Panel");
    auto& rect = object.AddComponent<Eng::RectTransform>();
    rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect.SetSizeDelta(kPanelSize);
    rect.SetAnchoredPosition(Panel::ChoicePanelAnimator::kHidden);
    auto& layout = object.AddComponent<Eng::HorizontalLayoutGroup>();
    layout.childAlignment = Eng::TextAnchor::UpperCenter;
    layout.spacing = kCardSpacing;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    // No rectangle of its own, so the layout leaves it alone: new cards rise from below the
    // right spot.
    Eng::GameObject& spawn = object.CreateChild("SpawnPoint");
    spawn.transform().SetLocalPosition({925.0f - kPanelSize.x * 0.5f, -450.0f, 0.0f});
    auto& motion = object.AddComponent<Panel::ChoicePanelAnimator>();
    motion.rectTransform = rect;
    auto& panel = object.AddComponent<Panel::ChoicesPanelView>();
    panel.choicePanelAnimator = motion;
    panel.horizontalLayoutGroup = layout;
    panel.choicePairTemplate = kChoicePair;
    panel.spawnPoint = spawn.transform();
    return panel;
}

Makers::BotDecisionTimer& AddBotDecisionTimer(Eng::GameObject& parent) {
    Eng::GameObject& object = parent.CreateChild("BotDecisionTimer");
    auto& timer = object.AddComponent<Makers::Timer>();
    try {
        if (auto json = Eng::Resources::LoadJson("Settings/TimerSettingsData")) {
            timer.maxTime = json->value("maxTime", timer.maxTime);
            timer.randomPercent = json->value("randomPercent", timer.randomPercent);
        }
    } catch (const std::exception& error) {
        Eng::Log::Exception(error);
    }
    auto& decisions = object.AddComponent<Makers::BotDecisionTimer>();
    decisions.timer = timer;
    return decisions;
}

void RegisterPanelTemplates() { Eng::Templates::Register(kChoicePair, BuildPairCard); }

}  // namespace Mobrush::Content::Gameplay
