// The level-completed window: its "Next" confirms the completion once.
#include "src/levels/LevelCompletedWindow.h"

#include <gtest/gtest.h>

#include "tests/src/levels/LevelWorld.h"

namespace Halvren::LevelBased {
namespace {

TEST(LevelCompletedWindow, NextFiresLevelCompletedOnceAndCloses) {
    Testing::LevelWorld world;
    auto completed = world.Count<LevelCompleted>();
    auto& window =
        world.container->Resolve<Vorn::Ui::UiBuilder>()->CreateWindow<LevelCompletedWindow>(Vorn::Ui::UiRootType::Local);
    world.harness.RunFrames(1);
    window.nextButton->Press();
    EXPECT_EQ(*completed, 1);
    EXPECT_TRUE(window.IsClosing());
    // A second tap while it fades out would skip a level.
    window.Next();
    EXPECT_EQ(*completed, 1);
}

}  // namespace
}  // namespace Halvren::LevelBased
