// Tests of AppRoot's start and of the cold-start guard.
#include "src/core/app/AppRoot.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/di/ProjectContext.h"
#include "src/core/app/StartApp.h"
#include "src/core/app/StartSceneLoader.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

// Runs AppRoot and StartSceneLoader through scene loads in a test engine. SetUp clears what
// AppRoot remembers of a run, puts a bus that counts StartApp into the project container and
// registers three scenes, which has to happen before a test calls Load. When AppRoot starts, it
// marks itself as inited and fires StartApp; the guard looks at that mark and either loads its
// default scene or does nothing. TearDown resets AppRoot again, so that a start in one test is not
// seen by the next.
class AppRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppRoot::ResetForNewRun();
        bus = std::make_shared<Eng::SignalBus>();
        bus->DeclareSignal<StartApp>();
        bus->Subscribe<StartApp>([this] { ++started; });
        Eng::ProjectContext::SetInstaller([this](Eng::Container& c) { c.BindInstance(bus); });
        Eng::ProjectContext::InstallObjectHook(harness.engine());
        Eng::SceneManager::Register("Test/Loader", [](Eng::Scene& s) { s.CreateRoot("AppRoot").AddComponent<AppRoot>(); });
        Eng::SceneManager::Register("Test/Dev", [](Eng::Scene& s) {
            s.CreateRoot("Guard").AddComponent<StartSceneLoader>().defaultSceneToLoad = "Test/First";
        });
        Eng::SceneManager::Register("Test/First", [](Eng::Scene& s) { s.CreateRoot("first"); });
    }
    void TearDown() override {
        harness.Shutdown();
        // The installer holds a pointer to this fixture, so it has to be removed before the
        // fixture is destroyed.
        Eng::ProjectContext::SetInstaller(nullptr);
        AppRoot::ResetForNewRun();
    }
    void Load(const std::string& scene, Eng::LoadSceneMode mode = Eng::LoadSceneMode::Additive) {
        auto op = harness.engine().scenes().LoadSceneAsync(scene, mode);
        // The wait is bounded, so a load that never ends fails the test instead of hanging it. A
        // failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(harness.RunUntil([&] { return op->isDone(); }, 5));
        harness.RunFrames(1);
    }

    Eng::Testing::EngineHarness harness;
    std::shared_ptr<Eng::SignalBus> bus;
    int started = 0;
};

TEST_F(AppRootTest, StartSetsUpTheApplicationAndFiresStartAppOnce) {
    Load("Test/Loader");
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(AppRoot::Inited());
    EXPECT_EQ(Eng::Application::TargetFrameRate(), 60);
    EXPECT_TRUE(Eng::Application::RunInBackground());
    auto* root = harness.engine().scenes().FindObjectOfType<AppRoot>();
    ASSERT_NE(root, nullptr);
    // Being in this scene is what keeps AppRoot alive when other scenes replace each other.
    EXPECT_EQ(root->gameObject().scene(), &harness.engine().scenes().dontDestroyOnLoadScene());
    // More frames, to show that StartApp is not fired again by later updates.
    harness.RunFrames(3);
    EXPECT_EQ(started, 1);
}

TEST_F(AppRootTest, GuardBeforeAppRootWarnsAndLoadsTheFirstSceneAlone) {
    Load("Test/Dev");
    EXPECT_TRUE(harness.capture().Contains("AppRoot has not initialized yet, loading Test/First"));
    // The guard only asks for the load, so the new scene needs some frames to arrive.
    harness.RunFrames(2);
    auto& scenes = harness.engine().scenes();
    // Test/Dev was loaded additively, yet it is gone: the guard's load replaces what was open
    // instead of adding to it.
    ASSERT_EQ(scenes.sceneCount(), 1u);
    EXPECT_EQ(scenes.GetSceneAt(0).name(), "Test/First");
}

TEST_F(AppRootTest, GuardAfterAppRootStartedDoesNothing) {
    Load("Test/Loader");
    // Loaded on top of the first scene, so AppRoot has already started when the guard looks.
    // Test/Dev then has to stay open.
    Load("Test/Dev");
    harness.RunFrames(2);
    EXPECT_FALSE(harness.capture().Contains("AppRoot has not initialized yet"));
    EXPECT_NE(harness.engine().scenes().GetSceneByName("Test/Dev"), nullptr);
    EXPECT_EQ(harness.engine().scenes().GetSceneByName("Test/First"), nullptr);
}

}  // namespace
}  // namespace Vorn::Core
