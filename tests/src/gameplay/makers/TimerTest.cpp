// The repeating timer: its period drawn around the last one at every start, its listeners
// every period on the game's clock, and its stop.
#include "src/gameplay/makers/Timer.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Makers {
namespace {

// The fixture hangs one listener on a Timer, which notes the frame count at every period, so the
// tests can check both how often it ran and how far apart. StartFixed removes the random share to
// make the periods predictable; the first test sets its own share instead. Time moves only when
// the harness runs frames.
class TimerTest : public ::testing::Test {
protected:
    TimerTest() {
        timer = &Eng::GameObject::Create("timer").AddComponent<Timer>();
        timer->OnTimeReached().Add([this] { reached.push_back(Eng::Time::frameCount()); });
    }
    // A period of exactly `seconds`, started.
    void StartFixed(float seconds) {
        timer->maxTime = seconds;
        timer->randomPercent = 0.0f;
        timer->StartTimer();
    }

    Testing::GameplayWorld world;
    Timer* timer = nullptr;
    std::vector<std::int64_t> reached;
};

TEST_F(TimerTest, EachStartDrawsThePeriodWithinItsShareOfTheLastOne) {
    timer->maxTime = 1.0f;
    timer->randomPercent = 0.5f;
    // StartTimer writes the drawn period back into maxTime, so each range is measured from the
    // last draw: after 1.0 comes 0.5 to 1.5, and after a draw of 1.5 comes 0.75 to 2.25.
    float previous = timer->maxTime;
    for (int level = 0; level < 30; ++level) {
        timer->StartTimer();
        EXPECT_GE(timer->maxTime, previous * 0.5f - 1e-6f);
        EXPECT_LE(timer->maxTime, previous * 1.5f + 1e-6f);
        if (level == 0) {
            EXPECT_GE(timer->maxTime, 0.5f);
            EXPECT_LE(timer->maxTime, 1.5f);
        }
        previous = timer->maxTime;
    }
}

TEST_F(TimerTest, ListenersRunEveryPeriodUntilTheTimerStops) {
    StartFixed(0.1f);
    world.harness.RunFrames(16);  // 0.32 s of 0.02 s frames
    ASSERT_EQ(reached.size(), 3u);
    EXPECT_EQ(reached[1] - reached[0], reached[2] - reached[1]);
    // The margin is just over one frame, so gaps of four to six frames pass.
    EXPECT_NEAR((reached[1] - reached[0]) * 0.02, 0.1, 0.021);
    timer->StopTimer();
    EXPECT_FALSE(timer->IsRunning());
    world.harness.RunFrames(20);
    EXPECT_EQ(reached.size(), 3u);
}

TEST_F(TimerTest, AStartWhileCountingReplacesTheCount) {
    StartFixed(0.1f);
    // These 0.06 s fall short of the first period, so nothing has been noted before the restarts.
    world.harness.RunFrames(3);
    timer->StartTimer();
    timer->StartTimer();
    world.harness.RunFrames(30);  // 0.6 s: six periods of one count, not three counts
    EXPECT_EQ(reached.size(), 6u);
}

TEST_F(TimerTest, APeriodShorterThanAFrameReachesItOnceAFrame) {
    StartFixed(0.0f);
    world.harness.RunFrames(5);
    // Five frames give six notes on consecutive frame counts, so the first belongs to the frame in
    // which the timer was started.
    ASSERT_EQ(reached.size(), 6u);
    for (std::size_t i = 1; i < reached.size(); ++i) EXPECT_EQ(reached[i] - reached[i - 1], 1);
}

TEST_F(TimerTest, AListenerMayStopTheTimer) {
    timer->OnTimeReached().Add([this] { timer->StopTimer(); });
    StartFixed(0.05f);
    // Without the stop, these 0.4 s would hold eight periods.
    world.harness.RunFrames(20);
    EXPECT_EQ(reached.size(), 1u);
    EXPECT_FALSE(timer->IsRunning());
}

}  // namespace
}  // namespace Halvren::Mobrush::Makers
