// Crowds for the gameplay tests: a small unit template and crowd template built the way the
// game's are, the colour and template settings, and the count store with the factories bound.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Animator.h"
#include "engine/ui/WorldText.h"
#include "src/gameplay/characters/CharacterCollider.h"
#include "src/gameplay/characters/CharacterFactory.h"
#include "src/gameplay/characters/CharacterMovement.h"
#include "src/gameplay/characters/CharacterTargetMovement.h"
#include "src/gameplay/characters/CharacterView.h"
#include "src/gameplay/characters/ColorSettings.h"
#include "src/gameplay/characters/CrowdLayers.h"
#include "src/gameplay/characters/PlayerUnitFactory.h"
#include "src/gameplay/characters/Unit.h"
#include "src/gameplay/characters/UnitAnimator.h"
#include "src/gameplay/characters/UnitCountProvider.h"
#include "src/gameplay/characters/UnitCounter.h"
#include "src/gameplay/characters/UnitProvider.h"
#include "src/gameplay/characters/UnitView.h"
#include "src/gameplay/characters/UnitsForceApplier.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Testing {

inline constexpr const char* kUnitTemplate = "Test/Gameplay/Unit";
inline constexpr const char* kCrowdTemplate = "Test/Gameplay/Crowd";
inline const Eng::Color kPlayerBlue{0.20f, 0.45f, 1.00f, 1.0f};
inline const Eng::Color kBotRed{0.95f, 0.25f, 0.25f, 1.0f};

// The unit: body and collider on the root (layer "Unit"), the model below it. `extra` adds
// more to the root (the fight parts of the fights tests).
inline void BuildUnit(Eng::GameObject& root) {
    using namespace Characters;
    root.SetLayer(CrowdLayers::kUnit);
    auto& body = root.AddComponent<Eng::Rigidbody>();
    body.SetDrag(8.0f);
    auto& collider = root.AddComponent<Eng::SphereCollider>();
    collider.SetContactEvents(false);
    Eng::GameObject& model = root.CreateChild("Model");
    model.transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    static const Eng::MeshPtr capsule = Eng::Primitives::Capsule(0.2f, 0.6f);
    auto& renderer = model.AddComponent<Eng::MeshRenderer>(capsule);
    auto& animator = model.AddComponent<Eng::Animator>();
    animator.SetEnabled(false);
    auto& unit = root.AddComponent<Unit>();
    unit.renderer = renderer;
    unit.rb = body;
    unit.sphereCollider = collider;
    unit.model = model.transform();
    unit.centerOfMass = {0.0f, 0.3f, 0.0f};
    auto& run = root.AddComponent<UnitAnimator>();
    run.animator = animator;
    run.runner = renderer;
    root.AddComponent<UnitView>().animationsController = run;
}

// The crowd: the view and its movers on the root, the moving "Root" (a kinematic body on
// "Crowd") with the group collider and the count label below it.
inline void BuildCrowd(Eng::GameObject& top) {
    using namespace Characters;
    Eng::GameObject& root = top.CreateChild("Root");
    root.SetLayer(CrowdLayers::kCrowd);
    root.AddComponent<Eng::Rigidbody>().SetIsKinematic(true);
    Eng::GameObject& group = root.CreateChild("GroupCollider");
    group.SetLayer(CrowdLayers::kCrowd);
    // As in the game's crowds: at this scale the circle covers about as much ground as the
    // crowd's units do, so a crowd of tens stays within its lane.
    group.transform().SetLocalScale(Eng::Vec3(0.35f));
    auto& sphere = group.AddComponent<Eng::SphereCollider>();
    sphere.SetIsTrigger(true);
    Eng::GameObject& label = root.CreateChild("Counter");
    label.transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    auto& text = label.AddComponent<Eng::WorldText>();
    text.SetFaceCamera(false);

    auto& view = top.AddComponent<CharacterView>();
    auto& movement = top.AddComponent<CharacterMovement>();
    auto& rush = top.AddComponent<CharacterTargetMovement>();
    auto& collider = top.AddComponent<CharacterCollider>();
    auto& applier = top.AddComponent<UnitsForceApplier>();
    auto& counter = top.AddComponent<UnitCounter>();
    view.root = root.transform();
    view.characterMovement = movement;
    view.characterTargetMovement = rush;
    view.unitsForceApplier = applier;
    movement.groupRoot = root.transform();
    movement.characterView = view;
    rush.root = root.transform();
    rush.speed = 3.0f;
    collider.sphereCollider = sphere;
    applier.characterView = view;
    applier.root = root.transform();
    counter.characterView = view;
    counter.counter = text;
}

// Registers the two templates (the unit one with `unitExtra` run after BuildUnit), writes the
// template and colour settings and binds the count store, the colours, the unit factory and
// provider and both crowd factories. The container is not started.
inline void BindCrowds(GameplayWorld& world, const Eng::TemplateBuilder& unitExtra = {}) {
    using namespace Characters;
    CrowdLayers::Setup();
    Eng::Templates::Register(kUnitTemplate, [unitExtra](Eng::GameObject& root) {
        BuildUnit(root);
        if (unitExtra) unitExtra(root);
    });
    Eng::Templates::Register(kCrowdTemplate, BuildCrowd);
    world.WriteSettings("TemplateSettingsData", std::string(R"({"player": ")") + kCrowdTemplate + R"(", "bot": ")" +
                                                    kCrowdTemplate + R"(", "PlayerUnit": ")" + kUnitTemplate +
                                                    R"(", "BotUnit": ")" + kUnitTemplate + R"("})");
    world.WriteSettings("ColorSettingsData", R"({"Colors": [
        {"characterType": "Player", "unitColor": {"r": 0.2, "g": 0.45, "b": 1.0, "a": 1.0}},
        {"characterType": 1, "unitColor": {"r": 0.95, "g": 0.25, "b": 0.25}}]})");
    auto& c = *world.container;
    c.BindInterfacesAndSelfTo<TemplateSettings>().AsSingle();
    c.BindInterfacesAndSelfTo<ColorSettings>().AsSingle();
    c.BindInterfacesTo<UnitCountProvider, IUnitCountProvider>().AsSingle();
    c.Bind<IColorUnitProvider>().To<ColorUnitProvider>().AsSingle();
    c.Bind<IUnitFactory>().To<PlayerUnitFactory>().AsSingle();
    c.Bind<IUnitProvider>().To<UnitProvider>().AsSingle();
    c.Bind<ICharacterFactory>().WithId(CharacterType::Player).To<PlayerFactory>().AsSingle();
    c.Bind<ICharacterFactory>().WithId(CharacterType::Bot).To<BotFactory>().AsSingle();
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

inline std::size_t LiveUnits(const Characters::CharacterView& view) {
    std::size_t n = 0;
    for (const auto& unit : view.Units())
        if (unit) ++n;
    return n;
}

}  // namespace Halvren::Mobrush::Testing
