// A level area for the gameplay tests, laid out as content.md describes the track: the crowd
// placeholders at x = -2 and +2, gates across both lanes, and a finish across both lanes with
// the end points beyond it near the centre line. The area source hands it to the level view
// provider as the level parent would.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "src/core/physics/TriggerSource.h"
#include "src/gameplay/assembly/FinishScene.h"
#include "src/gameplay/assembly/GateProvider.h"
#include "src/gameplay/assembly/ILevelAreaSource.h"
#include "src/gameplay/assembly/LevelEndingObserver.h"
#include "src/gameplay/assembly/LevelViewProvider.h"
#include "src/gameplay/assembly/MobrushLevel.h"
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
    std::vector<GateContent> gates;  // per gate; default content where missing
    float finishZ = 20.0f;
    float endPointsBeyond = 3.0f;
};

// Gates at these z with their default content.
inline AreaLayout WithGates(std::vector<float> gateZ) {
    AreaLayout layout;
    layout.gateZ = std::move(gateZ);
    layout.gates.resize(layout.gateZ.size());
    return layout;
}

inline void BuildArea(Eng::GameObject& root, const AreaLayout& layout) {
    auto& level = root.AddComponent<Assembly::MobrushLevel>();
    Eng::GameObject& player = root.CreateChild("PlayerPlaceholder");
    player.transform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
    Eng::GameObject& bot = root.CreateChild("BotPlaceholder");
    bot.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    level.playerPlaceholder = player.transform();
    level.botPlaceholder = bot.transform();
    Eng::GameObject& gates = root.CreateChild("Gates");
    auto& container = gates.AddComponent<Gates::GateContainer>();
    for (std::size_t i = 0; i < layout.gateZ.size(); ++i) {
        Eng::GameObject& gate = gates.CreateChild("Gate" + std::to_string(i));
        gate.transform().SetLocalPosition({0.0f, 0.0f, layout.gateZ[i]});
        BuildGate(gate, i < layout.gates.size() ? layout.gates[i] : GateContent{});
    }
    container.UpdateGatesList();
    level.GateContainer = container;

    Eng::GameObject& finishObject = root.CreateChild("Finish");
    finishObject.transform().SetLocalPosition({0.0f, 0.0f, layout.finishZ});
    auto& finish = finishObject.AddComponent<Assembly::FinishScene>();
    auto& box = finishObject.AddComponent<Eng::BoxCollider>();
    box.SetSize({7.6f, 1.0f, 0.3f});
    box.SetIsTrigger(true);
    finish.triggerSource = finishObject.AddComponent<Vorn::Core::TriggerSource>();
    Eng::GameObject& playerEnd = root.CreateChild("PlayerTarget");
    playerEnd.transform().SetLocalPosition({-1.0f, 0.0f, layout.finishZ + layout.endPointsBeyond});
    Eng::GameObject& botEnd = root.CreateChild("BotTarget");
    botEnd.transform().SetLocalPosition({1.0f, 0.0f, layout.finishZ + layout.endPointsBeyond});
    finish.playerTarget = playerEnd.transform();
    finish.botTarget = botEnd.transform();
}

// Binds the crowds with fighting units (see FightFixture.h, included by the caller when
// needed), the gates and the level assembly; the container is not started.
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
