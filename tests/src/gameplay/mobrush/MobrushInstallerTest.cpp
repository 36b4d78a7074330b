// The gameplay module on the real start-up: its services as one instance each (a gate a new one
// per injection), the makers and factories of each side under their identifiers, the game
// scene's load starting the loop, and its commands where the level flows run them.
#include "src/gameplay/mobrush/MobrushInstaller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/di/TypeName.h"
#include "engine/di/ProjectContext.h"
#include "src/core/app/Priority.h"
#include "src/core/flow/SignalCommandWrapper.h"
#include "src/core/flow/SignalWrapper.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/gameplay/assembly/GateProvider.h"
#include "src/gameplay/characters/CharacterFactory.h"
#include "src/gameplay/characters/UnitCountProvider.h"
#include "src/gameplay/choices/ChoicePairProvider.h"
#include "src/gameplay/gates/Gate.h"
#include "src/gameplay/makers/ChoiceMaker.h"
#include "src/gameplay/mobrush/CleanUpUnitCountCommand.h"
#include "src/gameplay/mobrush/PrepareLevelViewCommand.h"
#include "src/gameplay/mobrush/SetupCameraCommand.h"
#include "src/levels/LevelSignals.h"
#include "src/startup/GameStartup.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::Mobrush {
namespace {

// Starts the whole game on the engine harness and inspects the container that results, rather than
// binding services by hand. SetUp registers the scenes, starts the game and runs it until the
// project context is built; the tests then resolve services through C(). FlowOf reads the names of
// the commands attached to one signal, so a flow is checked by its order without being fired.
class MobrushInstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::Mobrush::Content::RegisterScenes();
        Vorn::Core::StartGame(harness.engine());
        // A fatal failure here makes the test framework skip the test body, so no test resolves
        // from a context that was not built.
        ASSERT_TRUE(harness.RunUntil([] { return Eng::ProjectContext::IsBuilt(); }, 5));
    }
    static Eng::Container& C() { return Eng::ProjectContext::Get(); }
    template <class S>
    static std::vector<std::string> FlowOf() {
        auto wrappers = C().ResolveAll<Vorn::Core::SignalCommandWrapper<S>>();
        // A fatal assertion cannot be used in a function that returns a value, so a wrong count is
        // reported here and the empty case is guarded below.
        EXPECT_EQ(wrappers.size(), 1u) << Eng::TypeName<S>();
        std::vector<std::string> names;
        if (!wrappers.empty())
            for (const auto& command : wrappers[0]->commands()) names.push_back(command.name);
        return names;
    }

    Eng::Testing::EngineHarness harness;
};

TEST_F(MobrushInstallerTest, IsTheLastModuleOfAnyBuild) {
    // Made directly, because the name and the priority are read from the installer itself and not
    // from the container.
    MobrushInstaller installer;
    EXPECT_EQ(installer.Name(), "Game.Mobrush");
    EXPECT_EQ(installer.Priority(), Vorn::Core::Priority::Low);
}

TEST_F(MobrushInstallerTest, BindsEachSidesMakerAndFactoryAndOneOfEveryServiceButGates) {
    auto& c = C();
    // The cast gives null when another class stands behind the interface, so each check covers the
    // identifier and the concrete type together.
    EXPECT_NE(std::dynamic_pointer_cast<Makers::PlayerChoiceMaker>(c.Resolve<Makers::IChoiceMaker>(CharacterType::Player)),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Makers::BotChoiceMaker>(c.Resolve<Makers::IChoiceMaker>(CharacterType::Bot)),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Characters::PlayerFactory>(
                  c.Resolve<Characters::ICharacterFactory>(CharacterType::Player)),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Characters::BotFactory>(c.Resolve<Characters::ICharacterFactory>(CharacterType::Bot)),
              nullptr);
    // One provider behind its interface and itself.
    EXPECT_EQ(std::dynamic_pointer_cast<Assembly::GateProvider>(c.Resolve<Gates::IGateProvider>()),
              c.Resolve<Assembly::GateProvider>());
    EXPECT_EQ(std::dynamic_pointer_cast<Choices::ChoicePairProvider>(c.Resolve<Choices::IChoicePairProvider>()),
              c.Resolve<Choices::ChoicePairProvider>());
    EXPECT_EQ(c.Resolve<Characters::IUnitCountProvider>(), c.Resolve<Characters::IUnitCountProvider>());
    // A gate remembers its identifier and its taken slots, so two holders sharing one instance
    // would close each other's slots.
    EXPECT_NE(c.Resolve<Gates::Gate>(), c.Resolve<Gates::Gate>());
}

TEST_F(MobrushInstallerTest, ItsCommandsRunWhereTheLevelFlowsNeedThem) {
    using namespace LevelBased;
    // The whole list is compared, so any further command on this signal fails the test. The single
    // entry is the wrapper of SwitchingToHome, which ties the scene's load to the home flow.
    EXPECT_EQ(FlowOf<Flow::GameSceneLoaded>(),
              std::vector<std::string>{Eng::TypeName<Vorn::Core::SignalWrapper<SwitchingToHome>>()});
    EXPECT_EQ(FlowOf<LevelReadyToStart>(), std::vector<std::string>{Eng::TypeName<PrepareLevelViewCommand>()});
    EXPECT_EQ(FlowOf<LevelEnded>(), std::vector<std::string>{Eng::TypeName<CleanUpUnitCountCommand>()});
    const auto home = FlowOf<SwitchingToHome>();
    // Calling back() on an empty list is undefined, so the test must stop here if the flow has no
    // commands.
    ASSERT_FALSE(home.empty());
    // Only the last place is fixed: other commands may come before the camera's, but none after
    // it. The same holds for the started flow below.
    EXPECT_EQ(home.back(), Eng::TypeName<SetupHomeCameraCommand>());
    const auto started = FlowOf<LevelStarted>();
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back(), Eng::TypeName<SetupGameCameraCommand>());
}

}  // namespace
}  // namespace Halvren::Mobrush
