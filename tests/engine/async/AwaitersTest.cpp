// Tests of tasks against the frame loop: next frame, delays, threads, operations, processes.
#include "engine/async/Awaiters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "engine/async/AsyncRuntime.h"
#include "engine/async/ChildProcess.h"
#include "engine/async/MainThread.h"
#include "engine/async/TaskCombinators.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/WorkerPool.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/engine/async/AsyncFixture.h"

namespace Eng::Testing {
namespace {

using AwaitersTest = AsyncFixture;

// Checks when and on which thread suspended tasks continue, by stepping an engine harness frame by
// frame and comparing what the coroutines recorded. The usual pattern is to start a coroutine that
// writes into locals of the test through reference parameters, look at them before any frame has
// run, then run an exact number of frames and look again. Waits on workers or processes take real
// time, so those tests poll with RunUntilReal instead of counting frames. The locals have to
// outlive the coroutine, which is why a test runs it to its end or shuts the engine down first.
Task<> RecordFrameAfterNextFrame(std::int64_t& frame) {
    co_await NextFrame();
    frame = Time::frameCount();
}

// Starts its wait from inside a component Update of the frame given.
class StartsWaitInUpdate : public Component {
public:
    std::int64_t startFrame = 0;
    std::int64_t resumedFrame = -1;
    void Update() override {
        // The coroutine keeps a reference to the member, so the component has to stay alive until
        // the next frame. The frame check starts a single wait although Update runs again later.
        if (Time::frameCount() == startFrame) RecordFrameAfterNextFrame(resumedFrame);
    }
};

TEST_F(AwaitersTest, NextFrameResumesInTheFollowingFrameNotAtOnce) {
    // Frames count from 1 and -1 stands for "not resumed yet". After two frames the wait starts in
    // frame 2, so one more frame has to give 3.
    std::int64_t resumed = -1;
    harness.RunFrames(2);
    RecordFrameAfterNextFrame(resumed);
    EXPECT_EQ(resumed, -1);
    harness.RunFrames(1);
    EXPECT_EQ(resumed, 3);

    auto& waiter = GameObject::Create("waiter").AddComponent<StartsWaitInUpdate>();
    // Covers a wait that begins while a frame is being processed. If it were served within that
    // same frame, resumedFrame would be 6 instead of 7.
    waiter.startFrame = 6;
    harness.RunFrames(3);  // frames 4..6: the wait begins in frame 6's Update
    EXPECT_EQ(waiter.resumedFrame, -1);
    harness.RunFrames(1);
    EXPECT_EQ(waiter.resumedFrame, 7);
}

struct DelayCase {
    double seconds;
    double timeScale;
};

class DelayTiming : public AsyncFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTiming, ResumesOnTheMainThreadOnceTheClockPassedTheDelay) {
    const auto [seconds, scale] = GetParam();
    // The scale is varied to show that it has no effect: at scale 0.0 a 1.5 s delay still has to
    // end after 90 frames.
    Time::SetTimeScale(scale);
    harness.RunFrames(1);
    const double start = Time::realtimeSinceStartup();
    double resumedAt = -1.0;
    bool onMain = false;
    // The lambda captures nothing and takes its data as parameters. Parameters are copied into the
    // coroutine's frame, while the closure is a temporary that is gone before the coroutine
    // resumes, so captures would dangle.
    [](double s, double& at, bool& main) -> Task<> {
        co_await Delay(s);
        at = Time::realtimeSinceStartup();
        main = MainThread::IsCurrent();
    }(seconds, resumedAt, onMain);
    // Turns the delay into frames at 60 per second: 1.5 s gives 90, so 89 frames must not be
    // enough and the 90th must be. For 1/60 s the count is 1 and the first run is of zero frames.
    const int frames = static_cast<int>(std::lround(seconds * 60.0));
    harness.RunFrames(frames - 1);
    EXPECT_LT(resumedAt, 0.0) << "resumed a frame early";
    harness.RunFrames(1);
    EXPECT_NEAR(resumedAt - start, seconds, 1e-6);
    EXPECT_TRUE(onMain);
}

INSTANTIATE_TEST_SUITE_P(RealSeconds, DelayTiming,
                         ::testing::Values(DelayCase{1.5, 1.0}, DelayCase{1.5, 0.0},
                                           DelayCase{0.5, 4.0}, DelayCase{1.0 / 60.0, 1.0}));

TEST_F(AwaitersTest, DelayOfZeroLastsUntilTheNextFrameOnTheMainThreadOnly) {
    harness.RunFrames(2);
    // A negative delay has to behave like zero. The first pass starts in frame 2 and resumes in 3,
    // the second starts in 3 and resumes in 4.
    for (double seconds : {0.0, -1.0}) {
        SCOPED_TRACE(seconds);
        std::int64_t resumed = -1;
        [](double s, std::int64_t& frame) -> Task<> {
            co_await Delay(s);
            frame = Time::frameCount();
        }(seconds, resumed);
        const std::int64_t started = Frame();
        EXPECT_EQ(resumed, -1);
        harness.RunFrames(1);
        EXPECT_EQ(resumed, started + 1);
    }
    // Off the main thread there is no frame to wait for.
    bool completed = false;
    std::thread([&] { completed = Delay(0).IsCompletedSuccessfully(); }).join();
    EXPECT_TRUE(completed);
}

TEST_F(AwaitersTest, CanceledDelayEndsEarlyAsCanceledOnTheMainThread) {
    CancellationSource cancel;
    auto delay = Delay(10.0, cancel.Token());
    harness.RunFrames(5);
    EXPECT_FALSE(delay.IsCompleted());
    // Joining at once means the request has been made in full before the next check, so an
    // uncompleted delay there shows a deliberate hand-over and not a race.
    std::thread([&] { cancel.Cancel(); }).join();
    EXPECT_FALSE(delay.IsCompleted());  // comes back through the main-thread queue
    harness.RunFrames(1);
    EXPECT_TRUE(delay.IsCanceled());
    harness.AdvanceSeconds(11.0);  // the timer firing later changes nothing
    EXPECT_TRUE(delay.IsCanceled());

    CancellationSource early;
    early.Cancel();
    // With a token that is already canceled the task is canceled on return, without a frame in
    // between.
    EXPECT_TRUE(Delay(1.0, early.Token()).IsCanceled());
    EXPECT_EQ(ExceptionLines(), 0u);
}

TEST_F(AwaitersTest, WhenAnyOfADelayAndAPendingSourceTakesWhicheverEndsFirst) {
    // The delay wins: nothing completes the source.
    TaskCompletionSource<int> never;
    // The result of WhenAny is the index of the winner: 0 for the source, 1 for the delay. Five
    // seconds are 300 frames, so the delay must still be open after 299.
    auto timeout = WhenAny(never.GetTask(), Delay(5.0));
    harness.RunFrames(299);
    EXPECT_FALSE(timeout.IsCompleted());
    harness.RunFrames(1);
    ASSERT_TRUE(timeout.IsCompleted());
    EXPECT_EQ(timeout.Result(), 1u);

    // The source wins at 2 s; the delay finishing later changes nothing.
    TaskCompletionSource<int> answer;
    auto race = WhenAny(answer.GetTask(), Delay(5.0));
    // 120 frames are 2 s, so the delay has 180 left. The 200 frames run later take it past its end
    // and show that the winner stays 0.
    harness.RunFrames(120);
    answer.SetResult(7);
    ASSERT_TRUE(race.IsCompleted());
    EXPECT_EQ(race.Result(), 0u);
    harness.RunFrames(200);
    EXPECT_EQ(race.Result(), 0u);
}

TEST_F(AwaitersTest, WorkerPoolRoundTripComesBackToTheMainThread) {
    // NOTE: the thread is asked through the engine's own out-of-line checks, not
    // std::this_thread::get_id(): pthread_self is declared const, and an optimiser may reuse
    // one reading of it across a co_await that moved the coroutine to another thread.
    struct Seen {
        // Each flag starts at the opposite of the value expected below, so a step that was skipped
        // makes the test fail.
        bool workerFlag = false;
        bool workerOnMain = true;
        bool backOnMain = false;
        std::int64_t backFrame = -1;
    } seen;
    auto task = [](Seen& s) -> Task<int> {
        co_await SwitchToWorkerPool();
        s.workerFlag = WorkerPool::IsWorkerThread();
        s.workerOnMain = MainThread::IsCurrent();
        int sum = 0;
        for (int i = 1; i <= 100; ++i) sum += i;
        co_await SwitchToMainThread();
        s.backOnMain = MainThread::IsCurrent() && !WorkerPool::IsWorkerThread();
        s.backFrame = Time::frameCount();
        co_return sum;
    }(seen);
    ASSERT_TRUE(RunUntilReal([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.Result(), 5050);
    EXPECT_TRUE(seen.workerFlag);
    EXPECT_FALSE(seen.workerOnMain);
    EXPECT_TRUE(seen.backOnMain);
    EXPECT_GE(seen.backFrame, 1);
}

// Where a main-thread coroutine continues after awaiting a task that ends on `completer`.
struct ResumeCase {
    const char* name;
    bool completeOnWorker;
    bool optOut;
    bool resumesOnMain;
    bool resumesInline;  // inside the completing call
};

class AwaitResumesWhereTheAwaiterWas : public AsyncFixture, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(AwaitResumesWhereTheAwaiterWas, MainThreadAwaitOfACompletionSource) {
    const ResumeCase c = GetParam();
    TaskCompletionSource<int> source;
    struct Seen {
        bool resumed = false;
        bool onMain = false;
        int value = 0;
    } seen;
    auto body = [](Task<int> inner, bool optOut, Seen& s) -> Task<> {
        // Just the chosen branch of the conditional is evaluated, so the task is awaited once,
        // either plainly or with the return to the awaiter's thread switched off.
        s.value = optOut ? co_await inner.ConfigureAwait(false) : co_await inner;
        s.onMain = MainThread::IsCurrent();
        s.resumed = true;
    };
    auto task = body(source.GetTask(), c.optOut, seen);
    // The join makes sure SetResult has returned before the inline check, so whatever has run by
    // then ran inside the completing call.
    if (c.completeOnWorker)
        std::thread([&] { source.SetResult(4); }).join();
    else
        source.SetResult(4);
    EXPECT_EQ(seen.resumed, c.resumesInline);
    // Gives a continuation that was posted to the main thread its chance. With WorkerCompletes,
    // resumed is false before this frame and true after it; in the other cases it is already true.
    harness.RunFrames(1);
    ASSERT_TRUE(seen.resumed);
    EXPECT_EQ(seen.onMain, c.resumesOnMain);
    EXPECT_EQ(seen.value, 4);
}

// Opting out shows when another thread completes: the coroutine then goes on inside SetResult on
// that thread, so onMain is false. When the main thread completes, both ways continue inline on
// it.
INSTANTIATE_TEST_SUITE_P(
    Threads, AwaitResumesWhereTheAwaiterWas,
    ::testing::Values(ResumeCase{"WorkerCompletes", true, false, true, false},
                      ResumeCase{"WorkerCompletesOptedOut", true, true, false, true},
                      ResumeCase{"MainCompletes", false, false, true, true},
                      ResumeCase{"MainCompletesOptedOut", false, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AwaitersTest, RunOnWorkerPoolAwaitedOnTheMainThreadContinuesThere) {
    struct Seen {
        bool workRanOnWorker = false;
        bool backOnMain = false;
        int result = 0;
    } seen;
    auto task = [](Seen& s) -> Task<> {
        s.result = co_await RunOnWorkerPool([&s] {
            s.workRanOnWorker = WorkerPool::IsWorkerThread();
            return 21 * 2;
        });
        s.backOnMain = MainThread::IsCurrent() && !WorkerPool::IsWorkerThread();
    }(seen);
    ASSERT_TRUE(RunUntilReal([&] { return task.IsCompleted(); }));
    task.Result();
    EXPECT_TRUE(seen.workRanOnWorker);
    EXPECT_TRUE(seen.backOnMain);
    EXPECT_EQ(seen.result, 42);
}

TEST_F(AwaitersTest, AwaitingAFinishedTaskContinuesInTheSameCallOnAnyThread) {
    bool ran = false;
    [](bool& r) -> Task<> {
        co_await Task<int>::FromResult(1);
        co_await CompletedTask();
        r = true;
    }(ran);
    // No frame has run since the call, so neither await can have suspended the coroutine until a
    // later step.
    EXPECT_TRUE(ran);
}

TEST_F(AwaitersTest, SwitchingToWhereTheCoroutineAlreadyIsContinuesInline) {
    bool ran = false;
    [](bool& r) -> Task<> {
        co_await SwitchToMainThread();
        r = true;
    }(ran);
    EXPECT_TRUE(ran);
}

TEST_F(AwaitersTest, MainThreadQueueRunsJobsPostedFromOtherThreadsInOrder) {
    AsyncRuntime::Current();  // installed before another thread posts (the game does at start)
    std::vector<int> order;
    std::thread([&] {
        // The job takes i by value because it runs after the loop has ended, and order by
        // reference because the test reads the result there.
        for (int i = 0; i < 5; ++i) MainThread::Post(Job([&order, i] { order.push_back(i); }));
    }).join();
    EXPECT_TRUE(order.empty());
    harness.RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(AwaitersTest, DelayAwaitedOnAWorkerResumesOnAWorker) {
    // Atomic because the coroutine writes it on a worker while the flag belongs to the test's
    // thread.
    std::atomic<bool> onWorker{false};
    auto task = [](std::atomic<bool>& w) -> Task<> {
        co_await SwitchToWorkerPool();
        co_await Delay(0.5);
        w = WorkerPool::IsWorkerThread();
    }(onWorker);
    // The delay needs frames to advance the clock, but reaching the worker first takes an unknown
    // amount of real time, so a fixed frame count would not do.
    ASSERT_TRUE(RunUntilReal([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(onWorker);
    EXPECT_GE(Time::realtimeSinceStartup(), 0.5 - 1e-6);  // summed frame lengths
}

TEST_F(AwaitersTest, AwaitingASceneLoadResumesAfterItIsDone) {
    SceneManager::Register("AwaitedScene", [](Scene&) {});
    std::int64_t resumed = -1;
    bool doneAtResume = false;
    auto operation = harness.engine().scenes().LoadSceneAsync("AwaitedScene");
    [](AsyncOperationPtr op, std::int64_t& frame, bool& done) -> Task<> {
        co_await op;
        frame = Time::frameCount();
        done = op->isDone();
    }(operation, resumed, doneAtResume);
    harness.RunFrames(3);
    EXPECT_TRUE(doneAtResume);
    EXPECT_GE(resumed, 1);

    bool inline_ = false;
    // The operation is finished by now, so awaiting it a second time has to go straight on without
    // a frame.
    [](AsyncOperationPtr op, bool& r) -> Task<> {
        co_await op;
        r = true;
    }(operation, inline_);
    EXPECT_TRUE(inline_);
}

TEST_F(AwaitersTest, UnawaitedFailureIsLoggedAtExceptionLevel) {
    [](int) -> Task<> {
        co_await Delay(0.1);
        throw std::runtime_error("late failure");
    }(0);
    // 0.1 s is 6 frames, so 10 leave room for the throw. The returned task was dropped, so no
    // awaiter can receive the exception and the log is where it shows.
    harness.RunFrames(10);
    ASSERT_EQ(ExceptionLines(), 1u);
    EXPECT_TRUE(harness.capture().Contains("late failure"));
}

// Parks one coroutine in each of three places: on a delay, on the next frame and in the
// main-thread queue. The local flag in each frame is set when that frame is destroyed.
TEST_F(AwaitersTest, ShutdownFreesEveryWaitingCoroutineWithoutResumingIt) {
    bool destroyedDelay = false, destroyedFrame = false, destroyedQueue = false;
    bool resumed = false;
    [](bool& d, bool& r) -> Task<> {
        DestroyFlag flag(d);
        co_await Delay(100.0);
        r = true;
    }(destroyedDelay, resumed);
    [](bool& d, bool& r) -> Task<> {
        DestroyFlag flag(d);
        co_await NextFrame();
        r = true;
    }(destroyedFrame, resumed);
    // Started on another thread because on the main thread the switch would continue inline and
    // nothing would be left waiting in the queue.
    std::thread([&] {
        [](bool& d, bool& r) -> Task<> {
            DestroyFlag flag(d);
            co_await SwitchToMainThread();
            r = true;
        }(destroyedQueue, resumed);
    }).join();
    harness.Shutdown();
    EXPECT_TRUE(destroyedDelay);
    EXPECT_TRUE(destroyedFrame);
    EXPECT_TRUE(destroyedQueue);
    EXPECT_FALSE(resumed);
}

TEST_F(AwaitersTest, RestartedEngineGetsAFreshRuntime) {
    AsyncRuntime* first = &AsyncRuntime::Current();
    harness.Restart();
    std::int64_t resumed = -1;
    RecordFrameAfterNextFrame(resumed);
    harness.RunFrames(1);
    // The restart begins the frame count anew, so the first frame afterwards is number 1.
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(MainThread::IsCurrent());
    (void)first;
}

struct ExitCase {
    std::vector<std::string> arguments;
    int exitCode;
};

class ProcessExit : public AsyncFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ProcessExit, AwaitingAProcessGivesItsExitCode) {
    auto process = ChildProcess::Start(GetParam().arguments);
    // No case expects -1, so an exit code that was never delivered cannot pass.
    int code = -1;
    auto task = [](ChildProcess p, int& c) -> Task<> { c = co_await p; }(process, code);
    ASSERT_TRUE(RunUntilReal([&] { return task.IsCompleted(); }));
    task.Result();
    EXPECT_EQ(code, GetParam().exitCode);
}

// In the last case $$ is the shell's own process id, so the shell dies from signal 9 instead of
// exiting. That is reported as 128 plus the signal number, here 137.
INSTANTIATE_TEST_SUITE_P(
    Programs, ProcessExit,
    ::testing::Values(ExitCase{{"true"}, 0}, ExitCase{{"false"}, 1},
                      ExitCase{{"sh", "-c", "exit 7"}, 7},
                      ExitCase{{"sh", "-c", "kill -9 $$"}, 128 + 9}));

TEST_F(AwaitersTest, ProcessThatCannotStartIsAnError) {
    // Both errors come out of Start itself, so a caller sees them without awaiting anything.
    EXPECT_THROW(ChildProcess::Start({"/nonexistent/program"}), std::system_error);
    EXPECT_THROW(ChildProcess::Start({}), std::invalid_argument);
}

}  // namespace
}  // namespace Eng::Testing
