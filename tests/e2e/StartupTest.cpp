// End to end: the real start-up, headless, from the splash scene to the game scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SignalBus.h"
#include "src/core/app/AppRoot.h"
#include "src/core/app/StartApp.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/core/scenes/SimpleSplash.h"
#include "src/startup/GameStartup.h"
#include "tests/e2e/StartupReports.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush {
namespace {

// Boots the game and writes its milestones into the log, so that the order of the start-up's
// steps can be read there next to the system's own lines.
class StartupTest : public ::testing::Test {
protected:
    void Boot(const char* firstScene = Vorn::Core::kFirstScene) {
        Content::RegisterScenes();
        auto& scenes = harness.engine().scenes();
        scenes.AddLoadedListener([this](Eng::Scene& s) {
            Eng::Log::Info("[e2e] loaded " + s.name());
            if (s.name() == "Game") Eng::Log::Info(std::string("[e2e] splash ") + (SplashShown() ? "shown" : "hidden"));
        });
        scenes.AddUnloadedListener([](Eng::Scene& s) { Eng::Log::Info("[e2e] unloaded " + s.name()); });
        Vorn::Core::StartGame(harness.engine(), firstScene);
        // The first scene's injection builds the application container.
        ASSERT_TRUE(harness.RunUntil([] { return Eng::ProjectContext::IsBuilt(); }, 5));
        auto bus = Eng::ProjectContext::Get().Resolve<Eng::SignalBus>();
        bus->Subscribe<Vorn::Core::StartApp>([] { Eng::Log::Info("[e2e] StartApp"); });
        bus->Subscribe<Halvren::Flow::GameSceneLoaded>([] { Eng::Log::Info("[e2e] GameSceneLoaded"); });
    }
    bool SplashShown() {
        auto views = harness.engine().scenes().FindObjectsOfType<Halvren::Flow::SimpleSplash>(true);
        return views.size() == 1 && views[0]->gameObject().activeSelf();
    }
    bool SplashRemoved() {
        auto views = harness.engine().scenes().FindObjectsOfType<Halvren::Flow::SimpleSplash>(true);
        return views.size() == 1 && !views[0]->gameObject().activeSelf();
    }
    // The indexes of `milestones` in the log, each searched after the previous one.
    void ExpectInOrder(const std::vector<std::string>& milestones) {
        std::size_t from = 0;
        for (const auto& m : milestones) {
            int at = harness.capture().IndexOf(m, from);
            ASSERT_GE(at, 0) << "missing, or out of order: " << m;
            from = static_cast<std::size_t>(at) + 1;
        }
    }
    void ExpectNoErrors() {
        for (const auto& line : harness.capture().lines()) {
            if (Testing::IsExpectedStartupReport(line.text)) continue;
            EXPECT_TRUE(line.level == Eng::LogLevel::Info || line.level == Eng::LogLevel::Warning) << line.text;
        }
    }
    std::vector<std::string> OpenScenes() {
        std::vector<std::string> names;
        auto& scenes = harness.engine().scenes();
        for (std::size_t i = 0; i < scenes.sceneCount(); ++i) names.push_back(scenes.GetSceneAt(i).name());
        return names;
    }

    Eng::Testing::EngineHarness harness;
};

TEST_F(StartupTest, BootsFromTheSplashThroughStartAppToTheGameScene) {
    Boot();
    ASSERT_TRUE(harness.RunUntil([&] { return harness.capture().Contains("[e2e] GameSceneLoaded") && SplashRemoved(); }, 600));
    ExpectInOrder({"<color=green>Active modules ordered by priority: Vorn.Core, ", "[e2e] loaded Splash",
                   "[e2e] loaded Loader", "[e2e] StartApp", "[e2e] loaded Game", "[e2e] GameSceneLoaded"});
    // The splash covers the game scene's loading and is removed only after it, as the last step.
    ExpectInOrder({"[e2e] loaded Game", "[e2e] splash shown"});
    EXPECT_FALSE(harness.capture().Contains("[e2e] splash hidden"));
    // The splash scene closes on its own, a frame after the loader is in.
    ExpectInOrder({"[e2e] loaded Loader", "[e2e] unloaded Splash"});
    EXPECT_TRUE(harness.capture().Contains("Game.Flow"));
    EXPECT_EQ(harness.capture().Count("[e2e] StartApp"), 1u);
    EXPECT_EQ(harness.capture().Count("[e2e] loaded Game"), 1u);
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Loader", "Game"}));
    EXPECT_EQ(harness.engine().scenes().activeScene()->name(), "Game");
    EXPECT_TRUE(Vorn::Core::AppRoot::Inited());
    EXPECT_EQ(harness.engine().targetFrameRate(), 60);
    ExpectNoErrors();
}

TEST_F(StartupTest, TheGameSceneOpenedDirectlySendsTheGameThroughTheSplashFirst) {
    Boot("Game");
    ASSERT_TRUE(harness.RunUntil([&] { return harness.capture().Contains("[e2e] StartApp") && SplashRemoved(); }, 600));
    harness.RunUntil([&] { return harness.capture().Contains("[e2e] GameSceneLoaded"); }, 600);
    ExpectInOrder({"AppRoot has not initialized yet, loading Splash", "[e2e] loaded Game", "[e2e] unloaded Game",
                   "[e2e] loaded Splash", "[e2e] loaded Loader", "[e2e] StartApp", "[e2e] loaded Game",
                   "[e2e] GameSceneLoaded"});
    // The directly opened scene went before it could announce itself.
    EXPECT_EQ(harness.capture().Count("[e2e] GameSceneLoaded"), 1u);
    EXPECT_EQ(harness.capture().Count("AppRoot has not initialized yet"), 1u);
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Loader", "Game"}));
}

}  // namespace
}  // namespace Mobrush
