// The choice panel for the gameplay tests: a canvas at the reference size with the panel at
// its bottom, and a pair card template (two buttons) laid out the way the game window's is.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/gameplay/panel/ChoicePairView.h"
#include "src/gameplay/panel/ChoicePanelAnimator.h"
#include "src/gameplay/panel/ChoicesPanelView.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Testing {

inline constexpr const char* kPairCardTemplate = "Test/Gameplay/ChoicePair";

inline Panel::ChoiceView& BuildChoiceButton(Eng::GameObject& card, const char* name, float y) {
    Eng::GameObject& object = card.CreateChild(name);
    auto& rect = object.AddComponent<Eng::RectTransform>();
    rect.SetSizeDelta({360.0f, 120.0f});
    rect.SetAnchoredPosition({0.0f, y});
    object.AddComponent<Eng::Image>();
    auto& button = object.AddComponent<Eng::Button>();
    Eng::GameObject& label = object.CreateChild("Text");
    label.AddComponent<Eng::RectTransform>().Stretch();
    auto& text = label.AddComponent<Eng::Text>();
    auto& view = object.AddComponent<Panel::ChoiceView>();
    view.choiceButton = button;
    view.choiceText = text;
    return view;
}

inline void BuildPairCard(Eng::GameObject& root) {
    auto& rect = root.AddComponent<Eng::RectTransform>();
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetSizeDelta({400.0f, 300.0f});
    auto& animator = root.AddComponent<Panel::ChoicePairAnimator>();
    animator.rectTransform = rect;
    auto& pair = root.AddComponent<Panel::ChoicePairView>();
    pair.PositiveChoice = BuildChoiceButton(root, "Positive", 70.0f);
    pair.NegativeChoice = BuildChoiceButton(root, "Negative", -70.0f);
    pair.choicePairAnimator = animator;
}

// A canvas with the panel; the panel's components are injected and wake (and start, on the
// next frame) when the object is switched on.
inline Panel::ChoicesPanelView& BuildPanel(GameplayWorld& world) {
    Eng::Templates::Register(kPairCardTemplate, BuildPairCard);
    Eng::GameObject& canvas = Eng::GameObject::Create("Canvas");
    canvas.AddComponent<Eng::RectTransform>();
    canvas.AddComponent<Eng::Canvas>();
    Eng::GameObject& panelObject = canvas.CreateChild("ChoicesPanel");
    panelObject.SetActive(false);
    auto& rect = panelObject.AddComponent<Eng::RectTransform>();
    rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect.SetSizeDelta({1175.0f, 400.0f});
    rect.SetAnchoredPosition(Panel::ChoicePanelAnimator::kHidden);
    auto& layout = panelObject.AddComponent<Eng::HorizontalLayoutGroup>();
    layout.childAlignment = Eng::TextAnchor::UpperCenter;
    layout.spacing = 275.0f;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    Eng::GameObject& spawn = panelObject.CreateChild("SpawnPoint");  // no rectangle: not laid out
    spawn.transform().SetLocalPosition({400.0f, -500.0f, 0.0f});
    auto& motion = panelObject.AddComponent<Panel::ChoicePanelAnimator>();
    motion.rectTransform = rect;
    auto& panel = panelObject.AddComponent<Panel::ChoicesPanelView>();
    panel.choicePanelAnimator = motion;
    panel.horizontalLayoutGroup = layout;
    panel.choicePairTemplate = Eng::Templates::Find(kPairCardTemplate);
    panel.spawnPoint = spawn.transform();
    world.container->InjectGameObject(panelObject);
    return panel;
}

inline Eng::Vec2 Anchored(const Panel::ChoicePairView& card) {
    return Eng::GetRectTransform(card.gameObject())->anchoredPosition();
}

}  // namespace Halvren::Mobrush::Testing
