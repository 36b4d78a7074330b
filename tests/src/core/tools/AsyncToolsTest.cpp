// Tests of the awaiting helpers, the next-frame queue and the log colours.
#include "src/core/tools/AsyncTools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include "engine/async/Awaiters.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/WorkerPool.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "src/core/tools/LogColors.h"
#include "src/core/tools/NextFrameHelper.h"
#include "src/core/tools/VectorExtensions.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

using Eng::Task;
using Eng::Time;

// Exercises the awaiting helpers, the next-frame queue, and the colour and vector helpers. The
// fixture owns an engine harness and initializes AsyncTools and NextFrameHelper on the test's
// thread, which thereby counts as the main thread. Tests start small coroutines that write into
// locals, then run an exact number of frames and check when and on which thread each coroutine
// resumed. Those that involve worker threads use RunUntilReal, since the time a worker needs
// cannot be counted in frames.
class AsyncToolsTest : public ::testing::Test {
protected:
    AsyncToolsTest() {
        AsyncTools::Initialize();
        NextFrameHelper::Initialize();
    }

    // Worker threads take real time: frames are run until `done`, bounded by wall time.
    bool RunUntilReal(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // Work handed back to the main thread is picked up while frames run, so sleeping here
            // instead would leave such a coroutine waiting.
            harness.RunFrames(1);
            std::this_thread::yield();
        }
        return true;
    }

    Eng::Testing::EngineHarness harness;
};

TEST_F(AsyncToolsTest, ZeroSecondsOnTheMainThreadResumesInTheNextFramesUpdateHooks) {
    // Marks the part of the frame: from the early hooks until the Update hooks, component
    // updates run; the Update hooks come after them.
    enum class Part { Early, UpdateHooks } part = Part::Early;
    harness.engine().AddHook(Eng::EnginePhase::EarlyUpdate, 0, [&] { part = Part::Early; });
    // The smallest order value places this marker ahead of the other Update hooks, so a coroutine
    // resumed by one of them sees UpdateHooks.
    harness.engine().AddHook(Eng::EnginePhase::Update, std::numeric_limits<int>::min(),
                             [&] { part = Part::UpdateHooks; });
    harness.RunFrames(3);
    std::int64_t resumed = -1;
    bool inUpdateHooks = false;
    // The locals are passed as parameters and not captured. The lambda object dies at the end of
    // this statement, and captures would die with it while the coroutine is still suspended;
    // parameters are kept in the coroutine's own frame.
    [](std::int64_t& frame, bool& hooks, const Part& p) -> Task<> {
        co_await AsyncTools::GetAwaiter(0);
        frame = Time::frameCount();
        hooks = p == Part::UpdateHooks;
    }(resumed, inUpdateHooks, part);
    EXPECT_EQ(resumed, -1) << "resumed at once";
    harness.RunFrames(1);
    // Three frames had run when the wait began, so the next one is frame 4.
    EXPECT_EQ(resumed, 4);
    EXPECT_TRUE(inUpdateHooks);
}

// Every way of waiting for the next frame joins one queue, so they run in the order queued.
TEST_F(AsyncToolsTest, EveryNextFrameWaitSharesOneQueue) {
    harness.RunFrames(2);
    std::vector<std::string> ran;
    NextFrameHelper::Enqueue([&] { ran.push_back("helper 1"); });
    [](std::vector<std::string>& r) -> Task<> {
        co_await Eng::NextFrame();
        r.push_back("engine next frame");
    }(ran);
    [](std::vector<std::string>& r) -> Task<> {
        co_await AsyncTools::NextFrame();
        r.push_back("tools next frame");
    }(ran);
    [](std::vector<std::string>& r) -> Task<> {
        co_await Eng::Delay(0);
        r.push_back("zero delay");
    }(ran);
    NextFrameHelper::Enqueue([&] { ran.push_back("helper 2"); });
    // Two helper jobs and three coroutine waits make five; the zero delay counts because it joins
    // the queue instead of completing at once.
    EXPECT_EQ(NextFrameHelper::pendingCount(), 5u);
    harness.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"helper 1", "engine next frame", "tools next frame",
                                             "zero delay", "helper 2"}));
}

TEST_F(AsyncToolsTest, SecondsAreRealTimeAndIgnoreATimeScaleOfZero) {
    // With a scale of zero, scaled time stands still, so a delay measured in it would not end.
    Time::SetTimeScale(0.0);
    harness.RunFrames(1);
    const double start = Time::realtimeSinceStartup();
    double resumedAt = -1.0;
    bool onMain = false;
    [](double& at, bool& main) -> Task<> {
        co_await AsyncTools::GetAwaiter(1.5f);
        at = Time::realtimeSinceStartup();
        main = AsyncTools::IsMainThread();
    }(resumedAt, onMain);
    // At 60 frames per second 1.5 s is 90 frames: after 89 the coroutine must still be waiting,
    // and the next frame has to resume it.
    harness.RunFrames(89);
    EXPECT_LT(resumedAt, 0.0);
    harness.RunFrames(1);
    EXPECT_NEAR(resumedAt - start, 1.5, 1e-6);
    EXPECT_TRUE(onMain);
}

// Delays count whole milliseconds of the seconds as given: 0.29 s is 290 ms (not the 289
// that its float value times 1000 in double precision would give), 1.5 ms is 1 ms.
TEST(AsyncToolsDelay, CountsWholeMillisecondsOfTheGivenSeconds) {
    const std::pair<float, double> cases[] = {{0.29f, 0.290}, {0.0015f, 0.001}, {0.7f, 0.700}};
    for (const auto& [seconds, expected] : cases) {
        // Frames of 0.1 ms are short enough to tell neighbouring milliseconds apart. The longest
        // case, 0.7 s, takes about 7000 of them, well within the limit of 20000 below.
        Eng::Testing::EngineHarness harness(Eng::Testing::HarnessOptions{.frameSeconds = 0.0001});
        AsyncTools::Initialize();
        harness.RunFrames(1);
        const double start = Time::realtimeSinceStartup();
        double resumedAt = -1.0;
        [](float s, double& at) -> Task<> {
            co_await AsyncTools::GetAwaiter(s);
            at = Time::realtimeSinceStartup();
        }(seconds, resumedAt);
        ASSERT_TRUE(harness.RunUntil([&] { return resumedAt >= 0.0; }, 20000));
        // The tolerance of 0.15 ms allows for resuming one frame late, but not for being a whole
        // millisecond off, such as 289 instead of 290.
        EXPECT_NEAR(resumedAt - start, expected, 0.00015) << seconds << " s";
    }
}

TEST_F(AsyncToolsTest, JobsQueuedInOneFrameRunInTheNextInOrderAndLaterOnesWait) {
    harness.RunFrames(10);
    ASSERT_EQ(Time::frameCount(), 10);
    std::vector<std::pair<std::string, std::int64_t>> ran;
    auto record = [&](std::string name) { ran.emplace_back(name, Time::frameCount()); };
    NextFrameHelper::Enqueue([&] {
        record("first");
        // Queued while frame 11 is working through its jobs, this one must wait for frame 12. Were
        // it run in the same pass, a job that queues itself again would keep the frame from
        // ending.
        NextFrameHelper::Enqueue([&] { record("queued in 11"); });
    });
    NextFrameHelper::Enqueue([&] { record("second"); });
    harness.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::pair<std::string, std::int64_t>>{{"first", 11},
                                                                       {"second", 11}}));
    harness.RunFrames(1);
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[2], (std::pair<std::string, std::int64_t>{"queued in 11", 12}));
}

TEST_F(AsyncToolsTest, FailingJobIsReportedAndTheQueueGoesOn) {
    bool after = false;
    // The exception must stay inside the queue: it is logged, and neither the next job nor
    // RunFrames is affected by it.
    NextFrameHelper::Enqueue([] { throw std::runtime_error("job broke"); });
    NextFrameHelper::Enqueue([&] { after = true; });
    harness.RunFrames(1);
    EXPECT_TRUE(after);
    EXPECT_TRUE(harness.capture().Contains("job broke"));
}

TEST_F(AsyncToolsTest, ThreadPoolAndBackWithWhereAmI) {
    // This lambda captures nothing, so it does not matter that the closure is gone before the
    // coroutine finishes.
    auto task = []() -> Task<bool> {
        AsyncTools::WhereAmI("before");
        co_await AsyncTools::ToThreadPool();
        // Taken while on the worker and kept in a local, because the return value is computed only
        // after the switch back to the main thread.
        const bool workerSeesMain = AsyncTools::IsMainThread();
        AsyncTools::WhereAmI("worker");
        co_await AsyncTools::ToMainThread();
        AsyncTools::WhereAmI("after");
        co_return !workerSeesMain && AsyncTools::IsMainThread();
    }();
    ASSERT_TRUE(RunUntilReal([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.Result());
    // The coroutine runs on the caller's thread up to its first suspension, and no frame has run
    // yet, hence frame 0.
    EXPECT_TRUE(harness.capture().Contains("before: main thread, frame: 0"));
    EXPECT_TRUE(harness.capture().Contains("worker: background thread, id: "));
    EXPECT_TRUE(harness.capture().Contains("after: main thread, frame: "));
    EXPECT_NE(AsyncTools::MainThreadId(), 0u);
    EXPECT_EQ(AsyncTools::MainThreadContext(), Eng::SynchronizationContext::Current());
}

TEST_F(AsyncToolsTest, WithoutAContextZeroSecondsIsImmediateAndADelayEndsOnAWorker) {
    // Atomics, because the coroutine writes them on a worker while the test thread may be reading.
    std::atomic<int> stage{0};
    std::atomic<bool> delayedOnWorker{false};
    auto task = [](std::atomic<int>& s, std::atomic<bool>& w) -> Task<> {
        co_await AsyncTools::ToThreadPool();
        auto zero = AsyncTools::GetAwaiter(0);
        // The awaiter is inspected without awaiting it: a worker has no context to come back to,
        // so zero seconds must already be complete, where on the main thread it waits a frame.
        s = zero->IsCompleted() ? 1 : -1;
        co_await AsyncTools::GetAwaiter(0.25f);
        w = Eng::WorkerPool::IsWorkerThread();
    }(stage, delayedOnWorker);
    ASSERT_TRUE(RunUntilReal([&] { return task.IsCompleted(); }));
    EXPECT_EQ(stage, 1);
    EXPECT_TRUE(delayedOnWorker);
    // Game time is a sum of many frame lengths, so a small rounding error is allowed for.
    EXPECT_GE(Time::realtimeSinceStartup(), 0.25 - 1e-6);  // summed frame lengths
}

// The next-frame queue belongs to the main thread: a frame wait from a worker must hand the
// coroutine over there, not fail and lose it.
TEST_F(AsyncToolsTest, FrameWaitsAwaitedOnAWorkerResumeOnTheMainThread) {
    auto operation = std::make_shared<Eng::AsyncOperation>();
    std::atomic<int> stage{0};
    auto task = [](Eng::AsyncOperationPtr op, std::atomic<int>& s) -> Task<int> {
        // Counts the resumptions that landed on the main thread, one for each of the two waits
        // started on a worker.
        int onMain = 0;
        co_await AsyncTools::ToThreadPool();
        co_await AsyncTools::NextFrame();
        onMain += AsyncTools::IsMainThread() ? 1 : 0;
        co_await AsyncTools::ToThreadPool();
        s = 1;
        co_await AsyncTools::GetAwaiter(op);  // not done: the test completes it later
        onMain += AsyncTools::IsMainThread() && op->isDone() ? 1 : 0;
        co_return onMain;
    }(operation, stage);
    // Stage 1 says the second wait is about to start, and a pending job shows that it has reached
    // the main thread's queue. Completing the operation before that could let the wait find it
    // already done, and the unfinished case would go untested.
    ASSERT_TRUE(RunUntilReal([&] { return stage == 1 && NextFrameHelper::pendingCount() > 0; }));
    operation->Complete();
    ASSERT_TRUE(RunUntilReal([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.Result(), 2);
}

TEST_F(AsyncToolsTest, OperationAwaiterChecksFromTheNextFrame) {
    Eng::SceneManager::Register("ToolsScene", [](Eng::Scene&) {});
    auto operation = harness.engine().scenes().LoadSceneAsync("ToolsScene");
    bool done = false;
    [](Eng::AsyncOperationPtr op, bool& d) -> Task<> {
        co_await AsyncTools::GetAwaiter(op);
        // Copies the operation's state at the moment of resuming, so a coroutine woken too early
        // would leave the flag false.
        d = op->isDone();
    }(operation, done);
    harness.RunFrames(3);
    EXPECT_TRUE(done);
}

TEST_F(AsyncToolsTest, CollectionOfTasksWaitsForAll) {
    Eng::TaskCompletionSource<> a, b;
    auto all = AsyncTools::GetAwaiter(std::vector<Task<>>{a.GetTask(), b.GetTask()});
    a.SetResult();
    // One of the two tasks is still open, so the combined task must not complete yet.
    EXPECT_FALSE(all.IsCompleted());
    b.SetResult();
    EXPECT_TRUE(all.IsCompletedSuccessfully());
}

struct ColorCase {
    Eng::Color color;
    const char* expected;
};

class LogColors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(LogColors, WriteTheChannelsTruncatedInHex) {
    EXPECT_EQ(ToColor("text", GetParam().color), GetParam().expected);
}

// Channels are scaled by 255 and cut, not rounded: 0.5 gives 127.5, so 127 or 7F; 0.25 gives
// 63.75, so 3F; 0.999 gives 254.7, so FE. Values outside 0 to 1 are clamped, which turns 2.0 into
// FF and -1.0 into 00. Alpha is not written, as the case with alpha 0 shows.
INSTANTIATE_TEST_SUITE_P(
    Colors, LogColors,
    ::testing::Values(ColorCase{{1, 0, 0}, "<color=#FF0000>text</color>"},
                      ColorCase{{0.5f, 0.25f, 0.2f}, "<color=#7F3F33>text</color>"},
                      ColorCase{{0, 0, 0, 0}, "<color=#000000>text</color>"},
                      ColorCase{{2.0f, -1.0f, 0.999f}, "<color=#FF00FE>text</color>"}));

TEST(LogColorHelpers, UseTheStandardColours) {
    EXPECT_EQ(ToRed("x"), "<color=#FF0000>x</color>");
    EXPECT_EQ(ToGreen("x"), "<color=#00FF00>x</color>");
    EXPECT_EQ(ToBlue("x"), "<color=#0000FF>x</color>");
    EXPECT_EQ(ToCyan("x"), "<color=#00FFFF>x</color>");
    EXPECT_EQ(ToMagenta("x"), "<color=#FF00FF>x</color>");
    // Yellow is the one helper here whose channels are not all 00 or FF, so it cannot be replaced
    // by full red plus full green.
    EXPECT_EQ(ToYellow("x"), "<color=#FFEA04>x</color>");
}

TEST(VectorHelpers, ReplaceOneComponentAndProjectOntoAPlane) {
    EXPECT_EQ(ChangeY(Eng::Vec3(1, 2, 3), 9), Eng::Vec3(1, 9, 3));
    EXPECT_EQ(ChangeX(Eng::Vec2(1, 2), 5), Eng::Vec2(5, 2));
    // The part along the normal is removed: the dot product of (3, -2, 1) and (0, 1, 0) is -2, and
    // taking -2 times the normal away leaves (3, 0, 1).
    const Eng::Vec3 projected = ProjectOnContactPlane({3, -2, 1}, {0, 1, 0});
    EXPECT_EQ(projected, Eng::Vec3(3, 0, 1));
    const Eng::Vec3 slope = glm::normalize(Eng::Vec3(0, 1, 1));
    // With a slanted normal, the check is that nothing of the result points along it; the
    // tolerance covers float rounding.
    EXPECT_NEAR(glm::dot(ProjectOnContactPlane({0, 0, 5}, slope), slope), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace Vorn::Core
