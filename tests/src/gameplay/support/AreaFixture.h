// A level area for the gameplay tests, made with the game's own area builders: the crowd
// placeholders at x = -2 and +2, gates across both lanes, and the finish with its end points
// beyond it near the centre line; placed by the level module's level parent as the level
// flow places it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/gameplay/GameplayContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "src/gameplay/assembly/FinishScene.h"
#include "src/gameplay/assembly/GateProvider.h"
#include "src/gameplay/assembly/LevelEndingObserver.h"
#include "src/gameplay/assembly/LevelViewProvider.h"
#include "src/gameplay/assembly/MobrushLevel.h"
#include "src/gameplay/gates/GateContainer.h"
#include "src/levels/AreaTemplate.h"
#include "src/levels/TemplateLevelParent.h"
#include "tests/src/gameplay/support/CrowdFixture.h"
#include "tests/src/gameplay/support/GateFixture.h"

namespace Halvren::Mobrush::Testing {

inline constexpr const char* kTestArea = "Test/Gameplay/Areas/test_track";

struct AreaLayout {
    std::vector<float> gateZ;
    std::vector<GateContent> gates;  // one per gate
    float finishZ = 20.0f;
    // Set: the tutorial area, with the tutorial's stop line at this z.
    std::optional<float> stopLineZ;
};

// Gates at these z with the gate's default content.
inline AreaLayout WithGates(std::vector<float> gateZ) {
    AreaLayout layout;
    layout.gateZ = std::move(gateZ);
    layout.gates.resize(layout.gateZ.size());
    return layout;
}

inline void BuildArea(Eng::GameObject& root, const AreaLayout& layout) {
    namespace Content = ::Mobrush::Content::Gameplay;
    root.AddComponent<LevelBased::AreaTemplate>().areaId = "test_track";
    Assembly::MobrushLevel& level = Content::AddLevelView(root);
    Eng::GameObject& gates = level.GateContainer->gameObject();
    for (std::size_t i = 0; i < layout.gateZ.size(); ++i) {
        Eng::GameObject& place = gates.CreateChild(LevelBased::AreaLayout::GateName(i));
        place.transform().SetLocalPosition({0.0f, 0.0f, layout.gateZ[i]});
        Content::FitGate(place, i < layout.gates.size() ? layout.gates[i] : GateContent{});
    }
    level.GateContainer->UpdateGatesList();
    Content::AddFinish(root, layout.finishZ);
    if (layout.stopLineZ) Content::AddTutorialLevel(root, level, *layout.stopLineZ);
}

// Binds the gates and the level assembly, and puts the level parent in the scene (it makes
// itself available when injected); the container is not started.
inline Eng::Ref<LevelBased::TemplateLevelParent> BindAssembly(GameplayWorld& world) {
    BindGates(world);
    auto& c = *world.container;
    c.Bind<Assembly::ILevelViewProvider>().To<Assembly::LevelViewProvider>().AsSingle();
    c.BindInterfacesAndSelfTo<Assembly::GateProvider, Gates::IGateProvider>().AsSingle().NonLazy();
    c.BindInterfacesTo<Assembly::LevelEndingObserver, Assembly::ILevelEndingObserver>().AsSingle();
    Eng::GameObject& level = Eng::GameObject::Create("Level");
    level.SetActive(false);
    auto& parent = level.AddComponent<LevelBased::TemplateLevelParent>();
    c.InjectGameObject(level);
    level.SetActive(true);
    return parent;
}

// The level flow's part in an ending: play stops from within the signal that ends the level.
inline void StopPlayOnEnding(GameplayWorld& world) {
    // By pointer: a handler holding the bus that holds it would keep both alive for ever.
    auto stop = [bus = world.bus.get()] { bus->Fire<LevelBased::LevelEnding>(); };
    world.bus->Subscribe<LevelBased::LevelCompleting>(stop);
    world.bus->Subscribe<LevelBased::LevelFailing>(stop);
}

// The current level moved onto an area of this layout, placed by the level parent, its level
// view found and its crowds spawned, as the level flow does when the level is ready.
inline Assembly::MobrushLevel& PlaceArea(GameplayWorld& world, LevelBased::TemplateLevelParent& parent,
                                         const AreaLayout& layout) {
    Eng::Templates::Register(kTestArea, [layout](Eng::GameObject& root) { BuildArea(root, layout); });
    const auto& current = *world.levels->level;
    world.levels->level = std::make_shared<LevelBased::Level>(
        current.LevelNumber(), std::make_shared<LevelBased::LevelConfig>(current.Config()),
        *Eng::Templates::Find(kTestArea), current.Player(), current.Bot());
    parent.SetLevel(*world.levels->level);
    world.ReadyLevel();
    auto views = world.container->Resolve<Assembly::ILevelViewProvider>();
    views->FindLevelView();
    views->Level()->Prepare();
    return *views->Level();
}

}  // namespace Halvren::Mobrush::Testing
