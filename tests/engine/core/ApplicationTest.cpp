// A simulated device's cut-outs: the safe area follows the screen's size until they end.
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

// Checks that simulated insets are kept as fractions of the screen and applied again at each new
// size, and that they end when cleared or when a new engine starts.
TEST(Screen, SimulatedInsetsShapeTheSafeAreaAtEverySizeUntilTheyEnd) {
    Testing::EngineHarness harness;
    Screen::Set(1000, 2000, 160.0f);
    Screen::SimulateInsets({0.1f, 0.05f, 0.0f, 0.1f});
    // 0.1 of 1000 and 0.05 of 2000 give the corner (100, 100). The width left is 900, and the
    // height is 2000 - 100 - 200 = 1700.
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{100, 100, 900, 1700}));
    Screen::Set(500, 1000, 160.0f);  // the window was resized
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{50, 50, 450, 850}));
    Screen::SimulateInsets({});
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 500, 1000}));
    Screen::Set(600, 1200, 160.0f);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 600, 1200}));
}

TEST(Screen, ANewEngineEndsASimulation) {
    {
        Testing::EngineHarness harness;
        Screen::SimulateInsets({0.0f, 0.1f, 0.0f, 0.1f});
        EXPECT_TRUE(Screen::SimulatedInsets().any());
    }
    // The first harness is gone by now, yet Screen is static, so starting this one must clear the
    // insets.
    Testing::EngineHarness next;
    EXPECT_FALSE(Screen::SimulatedInsets().any());
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}));
}

}  // namespace
}  // namespace Eng
