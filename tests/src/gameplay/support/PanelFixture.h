// The choice panel for the gameplay tests: the game's own panel and pair cards
// (content/gameplay) on a canvas at the reference size.
#pragma once

#include "content/gameplay/GameplayContent.h"
#include "content/sounds/SoundContent.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/gameplay/panel/ChoicePairView.h"
#include "src/gameplay/panel/ChoicePanelAnimator.h"
#include "src/gameplay/panel/ChoicesPanelView.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/sounds/MobrushGameSounds.h"
#include "src/sounds/SoundModule.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Testing {

// The sound module and the game's sound set, which the panel's choice buttons tap with; bind
// before the container starts.
inline void BindTapSounds(GameplayWorld& world) {
    ::Mobrush::Content::RegisterSoundTemplates();
    world.CopyShippedSettings("SoundSettingsData");
    world.bus->DeclareSignal<Flow::GameSceneLoaded>();
    Vorn::Sound::SoundModule sound;
    world.container->Inject(static_cast<Eng::Installer&>(sound));
    sound.InstallBindings();
    world.container->BindInterfacesAndSelfTo<MobrushGameSounds, Vorn::Sound::GameSounds>().AsSingle();
}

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
