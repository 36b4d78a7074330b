// Tests of frame routines: waits, nesting, handles, hosts and failures.
#include "engine/async/FrameRoutine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/async/AsyncRuntime.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/engine/async/AsyncFixture.h"

namespace Eng::Testing {
namespace {

using FrameRoutineTest = AsyncFixture;

// Checks that frame routines run at once up to their first wait and are then stepped by the frame
// loop, until they finish, fail, are stopped by handle or lose their host. Small routines append
// to a trace or count their steps through references, and the tests compare that record after an
// exact number of frames. Routines started on this empty component belong to it and end with it.
// An endless routine has to be stopped, or the engine shut down, before the locals it refers to go
// out of scope.
class Host : public Component {};

// Notes the frame of each pass and ends with -1 as a marker. With count 3 and a start in frame 2
// it notes 2, 3 and 4, and the marker follows in frame 5, because the last pass waits as well.
FrameRoutine Ticker(std::vector<std::int64_t>& frames, int count) {
    for (int i = 0; i < count; ++i) {
        frames.push_back(Time::frameCount());
        co_await Wait::NextFrame();
    }
    frames.push_back(-1);
}

TEST_F(FrameRoutineTest, RunsAtOnceUntilItsFirstWaitThenOncePerFrame) {
    harness.RunFrames(2);
    std::vector<std::int64_t> frames;
    auto handle = StartRoutine(Ticker(frames, 3));
    EXPECT_EQ(frames, (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(IsRoutineRunning(handle));
    harness.RunFrames(3);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{2, 3, 4, -1}));
    EXPECT_FALSE(IsRoutineRunning(handle));
    // Beyond the handle being dead, the scheduler must not count the finished routine any more.
    EXPECT_EQ(AsyncRuntime::Current().routines().runningCount(), 0u);
}

// One wait and the number of frames it should take. Scaled time at 0.5 gains 1/120 s a frame, so
// one second needs 120 frames; real time ignores the scale, so 1.5 s takes 90 even at 0.0.
struct TimedCase {
    bool realTime;
    double seconds;
    double timeScale;
    int expectedFrames;  // at 60 frames per second
};

class RoutineTiming : public AsyncFixture, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(RoutineTiming, SecondsFollowTheTimeScaleRealSecondsDoNot) {
    const auto c = GetParam();
    Time::SetTimeScale(c.timeScale);
    harness.RunFrames(1);
    const std::int64_t start = Frame();
    std::int64_t resumed = -1;
    // The case and the reference are parameters, not captures, because the closure is a temporary
    // that is gone by the time the routine resumes.
    StartRoutine([](TimedCase tc, std::int64_t& at) -> FrameRoutine {
        if (tc.realTime)
            co_await Wait::RealSeconds(tc.seconds);
        else
            co_await Wait::Seconds(tc.seconds);
        at = Time::frameCount();
    }(c, resumed));
    // The two extra frames let a late resume happen, so the comparison then shows by how much it
    // was late. A wait of zero seconds is still expected to take one frame.
    harness.RunFrames(c.expectedFrames + 2);
    EXPECT_EQ(resumed - start, c.expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutineTiming,
                         ::testing::Values(TimedCase{false, 1.0, 1.0, 60},
                                           TimedCase{false, 1.0, 0.5, 120},
                                           TimedCase{false, 0.0, 1.0, 1},
                                           TimedCase{true, 1.5, 0.0, 90},
                                           TimedCase{true, 1.0, 2.0, 60}));

TEST_F(FrameRoutineTest, AwaitsATaskDirectlyAndGetsItsResultOrFailure) {
    TaskCompletionSource<int> answer;
    TaskCompletionSource<int> broken;
    std::vector<std::string> trace;
    StartRoutine([](Task<int> a, Task<int> b, std::vector<std::string>& t) -> FrameRoutine {
        t.push_back("ready " + std::to_string(co_await Task<int>::FromResult(1)));  // inline
        t.push_back("answer " + std::to_string(co_await a));
        t.push_back("frame " + std::to_string(Time::frameCount()));
        try {
            // The exception stored in the task is rethrown here, inside the routine, so an
            // ordinary catch handles it and nothing reaches the log.
            co_await b;
        } catch (const std::runtime_error& e) {
            t.push_back(e.what());
        }
    }(answer.GetTask(), broken.GetTask(), trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"ready 1"}));
    harness.RunFrames(3);
    EXPECT_EQ(trace.size(), 1u);
    answer.SetResult(7);
    EXPECT_EQ(trace.size(), 1u) << "a routine resumes in a frame step, not in the completing call";
    // Three frames have run, so this is 3 and the routine has to note frame 4.
    const std::int64_t completedIn = Frame();
    harness.RunFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"ready 1", "answer 7", "frame " + std::to_string(completedIn + 1)}));
    broken.SetException(std::make_exception_ptr(std::runtime_error("broken task")));
    harness.RunFrames(1);
    EXPECT_EQ(trace.back(), "broken task");
    EXPECT_EQ(ExceptionLines(), 0u);
}

TEST_F(FrameRoutineTest, ConditionsAreCheckedEachFrame) {
    int counter = 0;
    std::vector<std::string> trace;
    StartRoutine([](int& n, std::vector<std::string>& t) -> FrameRoutine {
        co_await Wait::Until([&n] { return n >= 3; });
        t.push_back("until " + std::to_string(n));
        // Entered in the frame where n is 3, so the condition holds and the routine waits until n
        // is 5.
        co_await Wait::While([&n] { return n < 5; });
        t.push_back("while " + std::to_string(n));
        co_await Wait::Until([] { return true; });  // already holds: no frame passes
        t.push_back("at once " + std::to_string(n));
    }(counter, trace));
    // The counter goes up before each frame, so frame and counter agree: the first wait ends in
    // frame 3, the second in frame 5. The sixth pass shows that nothing more is added.
    for (int i = 0; i < 6; ++i) {
        ++counter;
        harness.RunFrames(1);
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"until 3", "while 5", "at once 5"}));
}

// Fails after its wait, not before, so the exception arises in a later frame step and still has to
// find its way to the parent.
FrameRoutine Child(std::vector<std::string>& trace, bool fail) {
    trace.push_back("child starts");
    co_await Wait::NextFrame();
    if (fail) throw std::runtime_error("child failed");
    trace.push_back("child ends");
}

FrameRoutine Parent(std::vector<std::string>& trace, bool childFails) {
    trace.push_back("parent starts");
    try {
        // The child's body starts within this expression, and its failure comes out of it as an
        // exception. When the child ends, the parent goes on in the same frame.
        co_await Child(trace, childFails);
        trace.push_back("parent after child");
    } catch (const std::exception& e) {
        trace.push_back(std::string("parent caught ") + e.what());
    }
    co_await Wait::NextFrame();
    trace.push_back("parent ends");
}

TEST_F(FrameRoutineTest, NestedRoutineRunsAsPartOfItsParent) {
    for (bool fails : {false, true}) {
        std::vector<std::string> trace;
        StartRoutine(Parent(trace, fails));
        EXPECT_EQ(trace, (std::vector<std::string>{"parent starts", "child starts"}));
        harness.RunFrames(1);
        // Two frames are exactly enough: in the first the child ends and the parent runs on to its
        // own wait, in the second the parent ends. A frame lost between child and parent would
        // leave "parent ends" out of the trace.
        harness.RunFrames(1);
        const std::string middle = fails ? "parent caught child failed" : "parent after child";
        std::vector<std::string> expected{"parent starts", "child starts"};
        if (!fails) expected.push_back("child ends");
        expected.push_back(middle);
        expected.push_back("parent ends");
        EXPECT_EQ(trace, expected);
    }
    EXPECT_EQ(ExceptionLines(), 0u);
}

// Has no end of its own, so the flag is set when its frame is destroyed from outside. It counts
// one step at the start and one per frame, which makes 3 after two frames.
FrameRoutine Holding(bool& destroyed, int& steps) {
    DestroyFlag flag(destroyed);
    for (;;) {
        ++steps;
        co_await Wait::NextFrame();
    }
}

TEST_F(FrameRoutineTest, StoppedByHandleItNeverResumesAndItsFrameIsFreed) {
    bool destroyed = false;
    int steps = 0;
    auto handle = StartRoutine(Holding(destroyed, steps));
    harness.RunFrames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(StopRoutine(handle));
    // The frame is freed inside StopRoutine, before any further frame runs.
    EXPECT_TRUE(destroyed);
    harness.RunFrames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(StopRoutine(handle));

    // The slot is reused; the old handle must not reach the new routine.
    bool destroyed2 = false;
    int steps2 = 0;
    auto second = StartRoutine(Holding(destroyed2, steps2));
    // Both routines share a slot number, so the generation is what tells the old handle from the
    // new one.
    EXPECT_EQ(second.slot, handle.slot);
    EXPECT_NE(second.generation, handle.generation);
    EXPECT_FALSE(StopRoutine(handle));
    EXPECT_FALSE(IsRoutineRunning(handle));
    EXPECT_TRUE(IsRoutineRunning(second));
    EXPECT_FALSE(destroyed2);
    harness.Shutdown();  // before the locals it refers to go
    EXPECT_TRUE(destroyed2);
}

// A slot freed and taken again before the next step must still be stepped once a frame.
TEST_F(FrameRoutineTest, RoutineInAReusedSlotIsCheckedOncePerFrame) {
    int polls = 0;
    // The condition never holds, so the routine stays in its wait and n counts how often it was
    // checked.
    auto waiting = [](int& n) -> FrameRoutine {
        co_await Wait::Until([&n] {
            ++n;
            return false;
        });
    };
    std::vector<std::int64_t> frames;
    auto first = StartRoutine(Ticker(frames, 100));
    harness.RunFrames(1);
    EXPECT_TRUE(StopRoutine(first));
    auto second = StartRoutine(waiting(polls));
    ASSERT_EQ(second.slot, first.slot);
    // Read after the start, because starting the routine may already check the condition once.
    const int atStart = polls;
    harness.RunFrames(3);
    // If the slot were still listed for the first routine too, the second would be checked twice a
    // frame and this would be 6.
    EXPECT_EQ(polls - atStart, 3);
    harness.Shutdown();
}

TEST_F(FrameRoutineTest, StoppingANestedRoutinesParentFreesBoth) {
    bool destroyedChild = false;
    int steps = 0;
    // The parent has no flag of its own; the one passed on lives in the child's frame and shows
    // that stopping the parent reaches down to it.
    auto handle = StartRoutine([](bool& d, int& s) -> FrameRoutine {
        co_await Holding(d, s);
    }(destroyedChild, steps));
    harness.RunFrames(1);
    StopRoutine(handle);
    EXPECT_TRUE(destroyedChild);
}

TEST_F(FrameRoutineTest, RoutineMayStopItself) {
    RoutineHandle self;
    int steps = 0;
    bool destroyed = false;
    // Takes the handle by reference because it is assigned after StartRoutine returns. The wait
    // before StopRoutine is needed for the same reason: until then the handle is still empty.
    self = StartRoutine([](RoutineHandle& me, int& s, bool& d) -> FrameRoutine {
        DestroyFlag flag(d);
        co_await Wait::NextFrame();
        ++s;
        StopRoutine(me);
        ++s;  // runs on until it suspends
        co_await Wait::NextFrame();
        ++s;
    }(self, steps, destroyed));
    harness.RunFrames(3);
    // One step before the stop and one after it. The third would need a resume after the second
    // wait, where the routine ends and its frame is freed.
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(destroyed);
}

enum class HostEnd { DestroyObject, DestroyComponent, Deactivate, DeactivateParent };

class RoutineHost : public AsyncFixture, public ::testing::WithParamInterface<HostEnd> {};

TEST_P(RoutineHost, RoutineStopsWithItsHost) {
    GameObject& parent = GameObject::Create("parent");
    // Made a child of the other object so that the last case can switch off the host through its
    // parent, without touching the object itself.
    GameObject& object = GameObject::Create("object", parent);
    Host& host = object.AddComponent<Host>();
    bool destroyed = false;
    int steps = 0;
    auto handle = StartRoutine(host, Holding(destroyed, steps));
    harness.RunFrames(1);
    ASSERT_EQ(steps, 2);
    switch (GetParam()) {
        case HostEnd::DestroyObject:
            DestroyImmediate(object);
            break;
        case HostEnd::DestroyComponent:
            DestroyImmediate(host);
            break;
        case HostEnd::Deactivate:
            object.SetActive(false);
            break;
        case HostEnd::DeactivateParent:
            parent.SetActive(false);
            break;
    }
    // Three more frames would bring the count from 2 to 5 if the routine were still being stepped.
    harness.RunFrames(3);
    EXPECT_EQ(steps, 2) << "resumed after its host ended";
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(IsRoutineRunning(handle));
}

INSTANTIATE_TEST_SUITE_P(Ends, RoutineHost,
                         ::testing::Values(HostEnd::DestroyObject, HostEnd::DestroyComponent,
                                           HostEnd::Deactivate, HostEnd::DeactivateParent));

TEST_F(FrameRoutineTest, StopAllRoutinesOfAHostLeavesOthersRunning) {
    Host& a = GameObject::Create("a").AddComponent<Host>();
    Host& b = GameObject::Create("b").AddComponent<Host>();
    bool da1 = false, da2 = false, db = false;
    int sa1 = 0, sa2 = 0, sb = 0;
    StartRoutine(a, Holding(da1, sa1));
    StartRoutine(a, Holding(da2, sa2));
    auto kept = StartRoutine(b, Holding(db, sb));
    StopAllRoutines(a);
    EXPECT_TRUE(da1 && da2);
    EXPECT_FALSE(db);
    EXPECT_TRUE(IsRoutineRunning(kept));
    // The routine on b is still running and sets db when it is freed, so that has to happen while
    // the locals exist.
    harness.Shutdown();
}

TEST_F(FrameRoutineTest, StartingOnAnInactiveHostLogsAnErrorAndStartsNothing) {
    GameObject& object = GameObject::Create("sleeping");
    Host& host = object.AddComponent<Host>();
    object.SetActive(false);
    bool destroyed = false;
    int steps = 0;
    // Holding is called before StartRoutine can look at the host, so creating a routine must not
    // run its body. Otherwise steps would already be 1.
    auto handle = StartRoutine(host, Holding(destroyed, steps));
    EXPECT_FALSE(handle);
    EXPECT_EQ(steps, 0);  // its body never ran (the unstarted frame is freed)
    // The message has to name the object, so that the log tells which host was inactive.
    EXPECT_TRUE(harness.capture().Contains("sleeping"));
}

TEST_F(FrameRoutineTest, FailureEndsTheRoutineAndIsLogged) {
    auto handle = StartRoutine([](int) -> FrameRoutine {
        co_await Wait::NextFrame();
        throw std::runtime_error("routine broke");
    }(0));
    // The routine throws in the first of these frames. The second shows that it is not stepped
    // again and that the failure is logged once.
    harness.RunFrames(2);
    EXPECT_FALSE(IsRoutineRunning(handle));
    EXPECT_EQ(ExceptionLines(), 1u);
    EXPECT_TRUE(harness.capture().Contains("routine broke"));
}

TEST_F(FrameRoutineTest, WaitsForAnEngineOperation) {
    SceneManager::Register("RoutineScene", [](Scene&) {});
    bool doneAtResume = false;
    auto op = harness.engine().scenes().LoadSceneAsync("RoutineScene", LoadSceneMode::Additive);
    StartRoutine([](AsyncOperationPtr o, bool& done) -> FrameRoutine {
        // The parameter is the routine's own copy of the pointer, and isDone is read right after
        // the wait to show that the routine did not resume too early.
        co_await o;
        done = o->isDone();
    }(op, doneAtResume));
    harness.RunFrames(3);
    EXPECT_TRUE(doneAtResume);
}

TEST_F(FrameRoutineTest, EngineShutdownFreesEveryRoutine) {
    bool destroyed = false;
    int steps = 0;
    StartRoutine(Holding(destroyed, steps));
    // The routine is suspended in its endless loop, so the flag can be set here just by the
    // shutdown destroying its frame.
    harness.Shutdown();
    EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace Eng::Testing
