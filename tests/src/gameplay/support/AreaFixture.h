// A level area for the gameplay tests, made with the game's own area builders: the crowd
// placeholders at x = -2 and +2, gates across both lanes, and the finish with its end points
// beyond it near the centre line. The area source hands it to the level view provider as the
// level parent would.
#pragma once

#include <string>
#include <vector>

#include "content/gameplay/GameplayContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "src/gameplay/assembly/FinishScene.h"
#include "src/gameplay/assembly/GateProvider.h"
#include "src/gameplay/assembly/ILevelAreaSource.h"
#include "src/gameplay/assembly/LevelEndingObserver.h"
#include "src/gameplay/assembly/LevelViewProvider.h"
#include "src/gameplay/assembly/MobrushLevel.h"
#include "src/gameplay/gates/GateContainer.h"
#include "tests/src/gameplay/support/CrowdFixture.h"
#include "tests/src/gameplay/support/GateFixture.h"

namespace Halvren::Mobrush::Testing {

class FixtureAreaSource final : public Assembly::ILevelAreaSource {
public:
    Eng::GameObject* AreaInstance() const override { return area.Get(); }
    Eng::Ref<Eng::GameObject> area;
};

struct AreaLayout {
    std::vector<float> gateZ;
    std::vector<GateContent> gates;  // one per gate
    float finishZ = 20.0f;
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
    Assembly::MobrushLevel& level = Content::AddLevelView(root);
    Eng::GameObject& gates = level.GateContainer->gameObject();
    for (std::size_t i = 0; i < layout.gateZ.size(); ++i) {
        Eng::GameObject& placeholder = gates.CreateChild("Gate" + std::to_string(i));
        placeholder.transform().SetLocalPosition({0.0f, 0.0f, layout.gateZ[i]});
        Content::AddGate(placeholder, i < layout.gates.size() ? layout.gates[i] : GateContent{});
    }
    level.GateContainer->UpdateGatesList();
    Content::AddFinish(root, layout.finishZ);
}

// Binds the gates and the level assembly; the container is not started.
inline std::shared_ptr<FixtureAreaSource> BindAssembly(GameplayWorld& world) {
    BindGates(world);
    auto areas = std::make_shared<FixtureAreaSource>();
    auto& c = *world.container;
    c.Bind<Assembly::ILevelAreaSource>().FromInstance(areas);
    c.Bind<Assembly::ILevelViewProvider>().To<Assembly::LevelViewProvider>().AsSingle();
    c.BindInterfacesAndSelfTo<Assembly::GateProvider, Gates::IGateProvider>().AsSingle().NonLazy();
    c.BindInterfacesTo<Assembly::LevelEndingObserver, Assembly::ILevelEndingObserver>().AsSingle();
    return areas;
}

// The level flow's part in an ending: play stops from within the signal that ends the level.
inline void StopPlayOnEnding(GameplayWorld& world) {
    // By pointer: a handler holding the bus that holds it would keep both alive for ever.
    auto stop = [bus = world.bus.get()] { bus->Fire<LevelBased::LevelEnding>(); };
    world.bus->Subscribe<LevelBased::LevelCompleting>(stop);
    world.bus->Subscribe<LevelBased::LevelFailing>(stop);
}

// Places the area as the level parent does, finds its level view and spawns the crowds of the
// current level, as the flow does when the level is ready.
inline Assembly::MobrushLevel& PlaceArea(GameplayWorld& world, FixtureAreaSource& areas, const AreaLayout& layout) {
    Eng::Templates::Register("Test/Gameplay/Area", [layout](Eng::GameObject& root) { BuildArea(root, layout); });
    Eng::GameObject& area = Eng::Instantiate("Test/Gameplay/Area");
    areas.area = area;
    world.ReadyLevel();
    auto views = world.container->Resolve<Assembly::ILevelViewProvider>();
    views->FindLevelView();
    views->Level()->Prepare();
    return *views->Level();
}

}  // namespace Halvren::Mobrush::Testing
