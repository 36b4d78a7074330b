// Tests of the game scene's announcement and of the splash scene's hand-over.
#include "src/core/scenes/GameSceneChecker.h"

#include "engine/core/Time.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/core/scenes/InitialSplash.h"
#include "tests/src/core/scenes/SceneFixture.h"

namespace Halvren::Flow {
namespace {

// Follows how one scene hands over to the next. A handler notes the frame of each GameSceneLoaded,
// and the fixture's events tell the order of loads and unloads. A test registers a scene whose
// root carries the component, loads it and runs frames until the effect shows or a limit is
// reached.
class GameSceneCheckerTest : public Testing::SceneFixture {
protected:
    void SetUp() override {
        bus->DeclareSignal<GameSceneLoaded>();
        // Subscribed before a scene is opened, so no firing can be missed.
        bus->Subscribe<GameSceneLoaded>([this] { firedInFrame.push_back(Eng::Time::frameCount()); });
        container->Start();
    }
    std::vector<std::int64_t> firedInFrame;
};

TEST_F(GameSceneCheckerTest, MakesGameActiveAndFiresOneFrameAfterItStarted) {
    Eng::SceneManager::Register("Game", [](Eng::Scene& s) { s.CreateRoot("checker").AddComponent<GameSceneChecker>(); });
    Open("Loader");
    ASSERT_EQ(ActiveScene(), "Loader");  // an additive load of "Game" would not take it
    Open("Game");
    auto* checker = harness.engine().scenes().FindObjectOfType<GameSceneChecker>();
    ASSERT_NE(checker, nullptr);
    std::int64_t started = -1;
    harness.RunUntil([&] {
        // Polled as frames run; -1 means not seen yet, so only the first frame that finds the
        // component started is kept.
        if (started < 0 && checker->started()) started = Eng::Time::frameCount();
        return !firedInFrame.empty();
    }, 10);
    ASSERT_EQ(firedInFrame.size(), 1u);
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_EQ(firedInFrame[0], started + 1);
    // Further frames show that the signal is not fired again.
    harness.RunFrames(3);
    EXPECT_EQ(firedInFrame.size(), 1u);
}

TEST_F(GameSceneCheckerTest, InitialSplashLoadsTheLoaderAFrameLaterThenClosesItsScene) {
    Eng::SceneManager::Register("Splash", [](Eng::Scene& s) { s.CreateRoot("splash").AddComponent<InitialSplash>(); });
    auto op = harness.engine().scenes().LoadSceneAsync("Splash", Eng::LoadSceneMode::Single);
    ASSERT_TRUE(harness.RunUntil([&] { return op->isDone(); }, 5));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded Splash"}));
    ASSERT_TRUE(harness.RunUntil([&] { return events.size() >= 3; }, 10));
    // "Loader" arrives before "Splash" goes, so a scene is open throughout the change.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded Splash", "loaded Loader", "unloaded Splash"}));
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Loader"}));
}

}  // namespace
}  // namespace Halvren::Flow
