// Tests of the splash service and its two commands.
#include "src/core/scenes/Splash.h"

#include "src/core/scenes/InitSplashCommand.h"
#include "src/core/scenes/RemoveSplashCommand.h"
#include "src/core/scenes/SimpleSplash.h"
#include "tests/src/core/scenes/SceneFixture.h"

namespace Halvren::Flow {
namespace {

// Runs the splash commands against a Splash service bound in the container and a SimpleSplash view
// living in the Loader scene. InitSplashCommand has to find that view in the open scenes before
// the service can show or remove anything, which is why SetUp opens Loader before a test starts.
class SplashTest : public Testing::SceneFixture {
protected:
    void SetUp() override {
        container->Bind<ISplash>().To<Splash>().AsSingle();
        container->Start();
        // Registering Loader again puts this builder in place of the fixture's plain one, so it
        // has to come before Open.
        Eng::SceneManager::Register("Loader", [](Eng::Scene& s) { s.CreateRoot("Splash panel").AddComponent<SimpleSplash>(); });
        Open("Loader");
    }
};

TEST_F(SplashTest, InitFindsTheViewAndRemoveCompletesAtOnceHidingIt) {
    auto init = container->Instantiate<InitSplashCommand>();
    EXPECT_TRUE(init->Execute().IsCompletedSuccessfully());
    auto splash = std::dynamic_pointer_cast<Splash>(container->Resolve<ISplash>());
    ASSERT_TRUE(splash->View().IsAlive());
    Eng::GameObject& panel = splash->View()->gameObject();
    splash->Show(0.5f);
    EXPECT_TRUE(panel.activeSelf());
    auto remove = container->Instantiate<RemoveSplashCommand>();
    std::int64_t frame = Eng::Time::frameCount();
    EXPECT_TRUE(remove->Execute().IsCompletedSuccessfully());
    EXPECT_EQ(Eng::Time::frameCount(), frame);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(SplashTest, InitWithoutAViewFails) {
    Eng::SceneManager::Register("Extra", [](Eng::Scene& s) { s.CreateRoot("nothing"); });
    // Unloading Loader takes away the only SimpleSplash, leaving the command nothing to find.
    auto unload = harness.engine().scenes().UnloadSceneAsync("Loader");
    harness.RunUntil([&] { return unload->isDone(); }, 5);
    auto init = container->Instantiate<InitSplashCommand>();
    // The failure is stored in the task: Execute itself returns normally, and Result rethrows the
    // error.
    Eng::Task<> task = init->Execute();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
    EXPECT_THROW(container->Resolve<ISplash>()->Remove([] {}, 0.9f), std::runtime_error);
}

}  // namespace
}  // namespace Halvren::Flow
