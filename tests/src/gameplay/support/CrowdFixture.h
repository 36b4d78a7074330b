// Crowds for the gameplay tests: the game's own crowd and unit templates, its colour and
// template settings, and the count store with the factories bound.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/gameplay/GameplayContent.h"
#include "engine/core/GameObject.h"
#include "src/gameplay/characters/CharacterCollider.h"
#include "src/gameplay/characters/CharacterFactory.h"
#include "src/gameplay/characters/CharacterMovement.h"
#include "src/gameplay/characters/CharacterTargetMovement.h"
#include "src/gameplay/characters/CharacterView.h"
#include "src/gameplay/characters/ColorSettings.h"
#include "src/gameplay/characters/PlayerUnitFactory.h"
#include "src/gameplay/characters/Unit.h"
#include "src/gameplay/characters/UnitAnimator.h"
#include "src/gameplay/characters/UnitCountProvider.h"
#include "src/gameplay/characters/UnitCounter.h"
#include "src/gameplay/characters/UnitProvider.h"
#include "src/gameplay/characters/UnitsForceApplier.h"
#include "src/gameplay/fights/UnitEffect.h"
#include "src/input/InputProvider.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Testing {

inline const Eng::Color kPlayerBlue{0.20f, 0.45f, 1.00f, 1.0f};
inline const Eng::Color kBotRed{0.95f, 0.25f, 0.25f, 1.0f};

// Registers the game's templates, takes its template and colour settings and binds the count
// store, the colours, the unit factory and provider, both crowd factories and (unless the test
// bound its own) the input provider the player's crowd hears. The container is not started.
inline void BindCrowds(GameplayWorld& world) {
    using namespace Characters;
    ::Mobrush::Content::Gameplay::RegisterGameplayTemplates();
    world.CopyShippedSettings("TemplateSettingsData");
    world.CopyShippedSettings("ColorSettingsData");
    auto& c = *world.container;
    c.BindInterfacesAndSelfTo<TemplateSettings>().AsSingle();
    c.BindInterfacesAndSelfTo<ColorSettings>().AsSingle();
    c.BindInterfacesTo<UnitCountProvider, IUnitCountProvider>().AsSingle();
    c.Bind<IColorUnitProvider>().To<ColorUnitProvider>().AsSingle();
    c.Bind<IUnitFactory>().To<PlayerUnitFactory>().AsSingle();
    c.Bind<IUnitProvider>().To<UnitProvider>().AsSingle();
    c.Bind<ICharacterFactory>().WithId(CharacterType::Player).To<PlayerFactory>().AsSingle();
    c.Bind<ICharacterFactory>().WithId(CharacterType::Bot).To<BotFactory>().AsSingle();
    if (!c.HasBinding<Input::IInputProvider>()) c.BindInterfacesTo<Input::InputProvider, Input::IInputProvider>().AsSingle();
}

// A crowd of the current level's `character` spawned at `at`: its units scattered around a
// placeholder there, then the crowd view around them, as a level view does.
inline Eng::Ref<Characters::CharacterView> SpawnCrowd(GameplayWorld& world, const Characters::CharacterPtr& character,
                                                     Eng::Vec3 at, std::int32_t units) {
    using namespace Characters;
    Eng::GameObject& placeholder = Eng::GameObject::Create(character->Type() == CharacterType::Player ? "PlayerPlaceholder"
                                                                                                     : "BotPlaceholder");
    placeholder.transform().SetPosition(at);
    auto provider = world.container->Resolve<IUnitProvider>();
    auto factory = world.container->Resolve<ICharacterFactory>(character->Type());
    return factory->Spawn(character, provider->GetUnits(placeholder.transform(), units, character), placeholder.transform());
}

// The chance of the death effects of every unit the crowd has now.
inline void SetEffectChance(const Characters::CharacterView& view, float randomness) {
    for (const auto& unit : view.Units())
        if (unit)
            if (auto* effect = unit->gameObject().GetComponent<Fights::UnitEffect>()) effect->randomness = randomness;
}

inline std::size_t LiveUnits(const Characters::CharacterView& view) {
    std::size_t n = 0;
    for (const auto& unit : view.Units())
        if (unit) ++n;
    return n;
}

}  // namespace Halvren::Mobrush::Testing
