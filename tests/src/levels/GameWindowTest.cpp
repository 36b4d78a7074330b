// The game window goes when play stops, however the level ends.
#include "src/levels/GameWindow.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/src/levels/LevelWorld.h"

namespace Halvren::LevelBased {
namespace {

TEST(GameWindow, ClosesOnLevelEndingWhenCompletedFailedOrRestarted) {
    const std::pair<const char*, std::function<void(Testing::LevelWorld&)>> endings[] = {
        {"completing", [](Testing::LevelWorld& w) { w.Fire(LevelCompleting{}); }},
        {"failing", [](Testing::LevelWorld& w) { w.Fire(LevelFailing{}); }},
        {"restarting", [](Testing::LevelWorld& w) { w.Fire(LevelRestarting{}); }},
    };
    for (const auto& [name, end] : endings) {
        Testing::LevelWorld world;
        world.Restore(1);
        auto& window =
            world.container->Resolve<Vorn::Ui::UiBuilder>()->CreateWindow<GameWindow>(Vorn::Ui::UiRootType::Local);
        Eng::Ref<GameWindow> ref(window);
        end(world);  // in the frame it opened
        EXPECT_TRUE(window.IsClosing()) << name;
        world.harness.RunFrames(1);
        EXPECT_FALSE(ref.IsAlive()) << name;
        world.Fire(LevelEnding{});  // a later ending finds no window, and nothing breaks
    }
}

}  // namespace
}  // namespace Halvren::LevelBased
