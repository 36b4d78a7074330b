// The choice panel for the gameplay tests: the game's own panel and pair cards
// (content/gameplay) on a canvas at the reference size.
#pragma once

#include "content/gameplay/GameplayContent.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/gameplay/panel/ChoicePairView.h"
#include "src/gameplay/panel/ChoicePanelAnimator.h"
#include "src/gameplay/panel/ChoicesPanelView.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Testing {

// A canvas with the panel; the panel's components are injected and wake (and start, on the
// next frame) when the returned panel's canvas is switched on.
inline Panel::ChoicesPanelView& BuildPanel(GameplayWorld& world) {
    ::Mobrush::Content::Gameplay::RegisterGameplayTemplates();
    Eng::GameObject& canvas = Eng::GameObject::Create("Canvas");
    canvas.SetActive(false);
    canvas.AddComponent<Eng::RectTransform>();
    canvas.AddComponent<Eng::Canvas>();
    Panel::ChoicesPanelView& panel = ::Mobrush::Content::Gameplay::AddChoicesPanel(canvas);
    world.container->InjectGameObject(canvas);
    return panel;
}

inline Eng::Vec2 Anchored(const Panel::ChoicePairView& card) {
    return Eng::GetRectTransform(card.gameObject())->anchoredPosition();
}

}  // namespace Halvren::Mobrush::Testing
