// Clocks: a virtual clock stepped by real time reads the same all frame long, and its steps
// played back on a plain virtual clock give the same readings, bit for bit.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace Eng {
namespace {

TEST(VirtualClock, RealTimeStepsReplayedGiveTheSameReadingsBitForBit) {
    VirtualClock recorded(1.0 / 60.0, /*stepsInRealTime=*/true);
    EXPECT_TRUE(recorded.isVirtual());
    EXPECT_TRUE(recorded.pacesToRealTime());
    std::vector<double> steps, nows;
    std::vector<UtcTime> utcs;
    const UtcTime start = recorded.UtcNow();
    for (int frame = 0; frame < 50; ++frame) {
        recorded.BeginFrame();
        const double now = recorded.Now();
        volatile double spin = 0;  // some work between two readings of one frame
        for (int i = 0; i < 20000; ++i) spin = spin + i;
        EXPECT_EQ(recorded.Now(), now) << "a reading moved within frame " << frame;
        steps.push_back(recorded.frameSeconds());
        nows.push_back(now);
        utcs.push_back(recorded.UtcNow());
    }
    EXPECT_GT(nows.back(), 0.0);

    VirtualClock replay;
    EXPECT_FALSE(replay.pacesToRealTime());
    replay.SetUtcNow(start);
    for (std::size_t frame = 0; frame < steps.size(); ++frame) {
        replay.SetFrameSeconds(steps[frame]);
        replay.BeginFrame();
        EXPECT_EQ(replay.Now(), nows[frame]) << "frame " << frame;
        EXPECT_EQ(replay.UtcNow(), utcs[frame]) << "frame " << frame;
    }
    replay.SetPaced(true);
    EXPECT_TRUE(replay.pacesToRealTime());
}

}  // namespace
}  // namespace Eng
