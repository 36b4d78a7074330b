// The home window: it names the current level and starts it when it closes.
#include "src/levels/HomeWindow.h"

#include <gtest/gtest.h>

#include "tests/src/levels/LevelWorld.h"

namespace Halvren::LevelBased {
namespace {

TEST(HomeWindow, NamesTheCurrentLevel) {
    Testing::LevelWorld world;
    world.configs->SetLevelConfigs({Testing::Record("t", "meadow")});
    StraightLevelsOrder order;
    order.MainLevelsOrder = {"t"};
    world.configs->SetLevelsOrder(order);
    world.Restore(12);
    auto& home = world.container->Resolve<Vorn::Ui::UiBuilder>()->CreateWindow<HomeWindow>(Vorn::Ui::UiRootType::Local);
    world.harness.RunFrames(1);
    EXPECT_EQ(home.levelNumber->text(), "Level 12");
}

TEST(HomeWindow, ShowsItsLevelInTheFrameItOpens) {
    // A window opened by the flow is drawn once before its first Update: the label must not
    // show the template's text (another level's number) in that frame.
    Testing::LevelWorld world;
    world.Restore(3);
    auto& home = world.container->Resolve<Vorn::Ui::UiBuilder>()->CreateWindow<HomeWindow>(Vorn::Ui::UiRootType::Local);
    EXPECT_EQ(home.levelNumber->text(), "Level 3");
}

TEST(HomeWindow, ClosingFiresLevelStartedOnceBeforeItsClosingEvent) {
    Testing::LevelWorld world;
    world.Restore(1);
    auto started = world.Count<LevelStarted>();
    auto& home = world.container->Resolve<Vorn::Ui::UiBuilder>()->CreateWindow<HomeWindow>(Vorn::Ui::UiRootType::Local);
    world.harness.RunFrames(1);
    int startedAtClosing = -1;
    home.Closing().AddListener([&] { startedAtClosing = *started; });
    home.Close();
    home.Close();
    EXPECT_EQ(*started, 1);
    EXPECT_EQ(startedAtClosing, 1);
}

TEST(HomeWindow, ALevelEndingWhileItIsOpenClosesItWithoutStartingTheLevel) {
    Testing::LevelWorld world;
    world.Restore(1);
    auto started = world.Count<LevelStarted>();
    auto& home = world.container->Resolve<Vorn::Ui::UiBuilder>()->CreateWindow<HomeWindow>(Vorn::Ui::UiRootType::Local);
    world.harness.RunFrames(1);
    Eng::Ref<HomeWindow> window(&home);

    world.Fire<LevelEnding>();
    EXPECT_TRUE(home.IsClosing());
    home.Close();
    world.harness.RunFrames(120);
    EXPECT_FALSE(window.IsAlive());
    EXPECT_EQ(*started, 0);
    // Gone with its window: a later ending reaches nothing.
    world.Fire<LevelEnding>();
}

}  // namespace
}  // namespace Halvren::LevelBased
