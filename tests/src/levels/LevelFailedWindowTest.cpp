// The level-failed window: its "Restart" confirms the failure once.
#include "src/levels/LevelFailedWindow.h"

#include <gtest/gtest.h>

#include "tests/src/levels/LevelWorld.h"

namespace Halvren::LevelBased {
namespace {

// Opens the window through the container's UiBuilder, runs one frame, then presses its button
// twice and calls Restart directly, expecting one LevelFailed from the three requests and a window
// that is already closing.
TEST(LevelFailedWindow, ASecondRestartWhileClosingFiresNothing) {
    Testing::LevelWorld world;
    auto failed = world.Count<LevelFailed>();
    auto& window =
        world.container->Resolve<Vorn::Ui::UiBuilder>()->CreateWindow<LevelFailedWindow>(Vorn::Ui::UiRootType::Local);
    world.harness.RunFrames(1);
    window.restartButton->Press();
    window.restartButton->Press();
    window.Restart();
    EXPECT_EQ(*failed, 1);
    EXPECT_TRUE(window.IsClosing());
}

}  // namespace
}  // namespace Halvren::LevelBased
