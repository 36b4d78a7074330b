// A short track for the feel's tests: the gameplay bound as the gameplay module binds it,
// over the shipped assets, with gates and a finish built by the game's builders.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "src/gameplay/choices/ChoicePairProvider.h"
#include "src/gameplay/choices/ChooseGenerator.h"
#include "src/gameplay/makers/ChoiceMaker.h"
#include "tests/src/gameplay/support/AreaFixture.h"
#include "tests/src/gameplay/support/PanelFixture.h"

namespace Mobrush::Content::Gameplay::Testing {

using namespace Halvren::Mobrush;

// Place() moves the current level onto a track of those gates, spawns both crowds and runs a
// frame, so every component has started.
struct Track {
    Track() {
        Halvren::Mobrush::Testing::BindCrowds(world);
        areas = Halvren::Mobrush::Testing::BindAssembly(world);
        world.CopyShippedSettings("OperationSettingsData");
        auto& c = *world.container;
        c.BindInterfacesAndSelfTo<Choices::OperationSettings>().AsSingle();
        c.Bind<Choices::RandomChoiceFactory>().AsSingle();
        c.BindInterfacesAndSelfTo<Choices::ChoicePairProvider, Choices::IChoicePairProvider>().AsSingle();
        c.Bind<Choices::IChooseGenerator>().To<Choices::ChooseGenerator>().AsSingle();
        c.Bind<Makers::IChoiceMaker>().WithId(CharacterType::Player).To<Makers::PlayerChoiceMaker>().AsSingle();
        c.Bind<Makers::IChoiceMaker>().WithId(CharacterType::Bot).To<Makers::BotChoiceMaker>().AsSingle();
        // The choice buttons tap with the game's sounds.
        Halvren::Mobrush::Testing::BindTapSounds(world);
        c.Start();
        Halvren::Mobrush::Testing::StopPlayOnEnding(world);
        Eng::Resources::SetRoot(world.harness.engine().assetsDir());
    }
    Assembly::MobrushLevel& Place(std::int32_t units, const std::vector<std::pair<float, GateContent>>& gates, float finishZ) {
        world.UseLevel(units);
        Halvren::Mobrush::Testing::AreaLayout layout;
        for (const auto& [z, content] : gates) {
            layout.gateZ.push_back(z);
            layout.gates.push_back(content);
        }
        layout.finishZ = finishZ;
        Assembly::MobrushLevel& level = Halvren::Mobrush::Testing::PlaceArea(world, *areas, layout);
        world.harness.RunFrames(1);
        return level;
    }
    int Count(CharacterType type) { return world.container->Resolve<Characters::IUnitCountProvider>()->GetByType(type); }
    bool Fired(const std::string& name) const {
        return std::find(world.fired.begin(), world.fired.end(), name) != world.fired.end();
    }

    Halvren::Mobrush::Testing::GameplayWorld world;
    Eng::Ref<Halvren::LevelBased::TemplateLevelParent> areas;
};

}  // namespace Mobrush::Content::Gameplay::Testing
