// Tests of the scene switch and the game scene unload.
#include "src/core/scenes/SwitchSceneCommand.h"

#include "src/core/scenes/UnloadGameSceneCommand.h"
#include "tests/src/core/scenes/SceneFixture.h"

namespace Halvren::Flow {
namespace {

// Drives the scene commands through real scene loads and compares the recorded events, the open
// scenes and the active scene. Each test starts with only Loader open and an empty event list. Run
// creates a command in the container and returns its task, which the test then pumps frames for,
// except where the command is meant to complete at once.
class SwitchSceneTest : public Testing::SceneFixture {
protected:
    void SetUp() override {
        container->Start();
        Open("Loader");
        // Opening Loader has already recorded "loaded Loader"; clearing it leaves only what the
        // command under test causes.
        events.clear();
    }
    template <class C>
    Eng::Task<> Run() {
        // The command is kept until the test ends, because its work can go on after Execute has
        // returned.
        commands.push_back(container->Instantiate<C>());
        return commands.back()->Execute();
    }
    std::vector<std::unique_ptr<Vorn::Core::ICommand>> commands;
};

TEST_F(SwitchSceneTest, WithOnlyTheLoaderOpenLoadsGameAndCompletesOnceItIsActive) {
    Eng::Task<> task = Run<SwitchToGameCommand>();
    EXPECT_FALSE(task.IsCompleted());
    ASSERT_TRUE(harness.RunUntil([&] { return task.IsCompleted(); }, 60));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded Game"}));
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Loader", "Game"}));
    EXPECT_EQ(ActiveScene(), "Game");
}

TEST_F(SwitchSceneTest, AnOpenGameSceneIsUnloadedFirstThenLoadedAgainAndSplashStays) {
    Open("Splash");
    Open("Game");
    Open("Extra");
    events.clear();
    Eng::Task<> task = Run<SwitchToGameCommand>();
    ASSERT_TRUE(harness.RunUntil([&] { return task.IsCompleted(); }, 60));
    // Of the four open scenes, Loader and Splash are left alone. Game and Extra go in the order
    // they were opened, and the new Game comes last.
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Game", "unloaded Extra", "loaded Game"}));
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Loader", "Splash", "Game"}));
    EXPECT_EQ(ActiveScene(), "Game");
}

TEST_F(SwitchSceneTest, NonBlockingLoadCompletesAtOnceWhileTheSwitchGoesOn) {
    Eng::Task<> task = Run<StartGameSceneLoadingCommand>();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(events.empty());
    // The task is already complete and says nothing about the load, so the wait watches the active
    // scene instead.
    ASSERT_TRUE(harness.RunUntil([&] { return ActiveScene() == "Game"; }, 60));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded Game"}));
}

TEST_F(SwitchSceneTest, UnloadGameSceneCompletesWhenTheSceneIsGone) {
    Open("Game");
    events.clear();
    Eng::Task<> task = Run<UnloadGameSceneCommand>();
    EXPECT_FALSE(task.IsCompleted());
    ASSERT_TRUE(harness.RunUntil([&] { return task.IsCompleted(); }, 10));
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Game"}));
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Loader"}));
}

}  // namespace
}  // namespace Halvren::Flow
