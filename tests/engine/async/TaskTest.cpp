// Tests of Task<T>, the completion source and the combinators, without a frame loop.
#include "engine/async/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/TaskCombinators.h"
#include "engine/async/TaskCompletionSource.h"

namespace Eng {
namespace {

// Collects what reaches the handler of uncaught errors during one test.
class TaskTest : public ::testing::Test {
protected:
    // Installs a handler for the length of one test. SetHandler hands back the handler it
    // replaces, which TearDown needs to put back.
    void SetUp() override {
        previous_ = UncaughtErrors::SetHandler([this](std::exception_ptr error) {
            // An exception_ptr can only be looked into by rethrowing it. Only types derived from
            // std::exception are caught here, so a test that throws another type would let it
            // escape from the handler.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                uncaught_.push_back(e.what());
            }
        });
    }
    // Must run before the fixture dies, because the installed lambda captures `this`.
    void TearDown() override { UncaughtErrors::SetHandler(previous_); }

    // Messages in order of arrival. No lock guards the vector, so tests that expect errors must
    // cause them on the test's own thread.
    std::vector<std::string> uncaught_;
    UncaughtErrors::Handler previous_;
};

// Records its name on each side of the await, so a trace shows which half of which coroutine ran,
// and when. `inner` and `name` are taken by value and live in the coroutine frame; `trace` is a
// reference and must outlive the coroutine. The added 1 makes each level of a chain visible in the
// result.
Task<int> Pass(Task<int> inner, std::vector<std::string>& trace, std::string name) {
    trace.push_back(name + " before");
    int value = co_await inner;
    trace.push_back(name + " after");
    co_return value + 1;
}

// Fails only after the await, so with a pending `inner` the exception arises inside the call that
// completes the source, not inside the call that creates the task.
Task<int> Throwing(Task<int> inner) {
    co_await inner;
    throw std::runtime_error("boom");
}

TEST_F(TaskTest, BodyRunsEagerlyUntilItsFirstSuspension) {
    std::vector<std::string> trace;
    TaskCompletionSource<int> source;
    auto task = Pass(source.GetTask(), trace, "a");
    EXPECT_EQ(trace, (std::vector<std::string>{"a before"}));
    EXPECT_FALSE(task.IsCompleted());
    // Resumes the waiting coroutine before returning, so the trace and the result (41 + 1) can be
    // checked on the next lines without pumping anything.
    source.SetResult(41);
    EXPECT_EQ(trace, (std::vector<std::string>{"a before", "a after"}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 42);
}

TEST_F(TaskTest, AwaitingACompletedTaskContinuesInlineInTheSameCall) {
    std::vector<std::string> trace;
    // The inner call is an argument, so it is finished before the outer body starts. The value
    // goes from 1 to 2 in the inner call and to 3 in the outer.
    auto task = Pass(Pass(Task<int>::FromResult(1), trace, "inner"), trace, "outer");
    // Everything ran inside the call above: no suspension, no frame needed.
    EXPECT_EQ(trace, (std::vector<std::string>{"inner before", "inner after", "outer before",
                                               "outer after"}));
    EXPECT_EQ(task.Result(), 3);
}

TEST_F(TaskTest, FailureTravelsUpTheChainAndRethrowsAtTheAwait) {
    TaskCompletionSource<int> source;
    std::vector<std::string> trace;
    auto outer = Pass(Throwing(source.GetTask()), trace, "outer");
    source.SetResult(1);
    ASSERT_TRUE(outer.IsFaulted());
    // There is no "outer after": the exception leaves Pass at its co_await, which skips the rest
    // of the body and makes the outer task faulted too.
    EXPECT_EQ(trace, (std::vector<std::string>{"outer before"}));
    EXPECT_THROW(outer.Result(), std::runtime_error);
    // Drops the last handle while the test's handler is still installed, since this is the moment
    // an unobserved failure would be reported.
    outer = {};
    EXPECT_TRUE(uncaught_.empty());  // observed through Result()
}

// The inner scope decides the timing: the failure is stored in the task while a handle exists and
// is reported only when that handle goes.
TEST_F(TaskTest, UnobservedFailureReachesTheUncaughtHandlerOnceWhenDropped) {
    TaskCompletionSource<int> source;
    {
        auto task = Throwing(source.GetTask());
        source.SetResult(1);
        EXPECT_TRUE(uncaught_.empty());  // someone may still await it
    }
    EXPECT_EQ(uncaught_, (std::vector<std::string>{"boom"}));
}

// Unlike the case above, no handle is left when the exception is thrown, so nobody could observe
// it later and the report comes from within SetResult.
TEST_F(TaskTest, FireAndForgetFailureIsReportedWhenItHappens) {
    TaskCompletionSource<int> source;
    Throwing(source.GetTask());  // handle dropped at once, the coroutine goes on
    EXPECT_TRUE(uncaught_.empty());
    source.SetResult(1);
    EXPECT_EQ(uncaught_, (std::vector<std::string>{"boom"}));
}

TEST_F(TaskTest, CancellationIsNotReportedAndRethrowsAsOperationCanceled) {
    TaskCompletionSource<int> source;
    std::vector<std::string> trace;
    auto task = Pass(source.GetTask(), trace, "a");
    source.SetCanceled();
    EXPECT_TRUE(task.IsCanceled());
    // Dropping a canceled task that nobody read, and the bare FromCanceled() below, take the same
    // path as an unobserved failure but must leave the handler untouched.
    task = {};
    Task<int>::FromCanceled();
    EXPECT_TRUE(uncaught_.empty());

    auto again = Pass(Task<int>::FromCanceled(), trace, "b");
    EXPECT_THROW(again.Result(), OperationCanceled);
}

TEST_F(TaskTest, SeveralAwaitersResumeInTheOrderTheyStartedWaiting) {
    TaskCompletionSource<int> source;
    std::vector<std::string> trace;
    // Copies of a handle refer to one shared task, so all three coroutines queue on the same
    // state. Each returns 0 + 1, hence the sum of 3.
    auto shared = source.GetTask();
    auto a = Pass(shared, trace, "a");
    auto b = Pass(shared, trace, "b");
    auto c = Pass(shared, trace, "c");
    source.SetResult(0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a before", "b before", "c before", "a after",
                                               "b after", "c after"}));
    EXPECT_EQ(a.Result() + b.Result() + c.Result(), 3);
}

Task<int> AddOne(Task<int> inner) { co_return co_await inner + 1; }

// Builds 100000 coroutines, each waiting for the one before, so that resuming or freeing them by
// nested calls would overflow the stack. Each level adds 1 to the initial 0, so the result equals
// the depth.
TEST_F(TaskTest, LongChainOfPendingTasksCompletesWithoutGrowingTheStack) {
    constexpr int kDepth = 100000;
    TaskCompletionSource<int> source;
    Task<int> top = source.GetTask();
    // Moving `top` into the call leaves the new coroutine holding the handle to the task below,
    // with no extra handle outside the chain.
    for (int i = 0; i < kDepth; ++i) top = AddOne(std::move(top));
    source.SetResult(0);
    EXPECT_EQ(top.Result(), kDepth);

    // The same chain abandoned: freeing it must not recurse either.
    Task<int> orphan;
    {
        // Destroyed at the end of this scope without a result, which abandons the whole chain
        // while `orphan` still refers to its top.
        TaskCompletionSource<int> lost;
        orphan = lost.GetTask();
        for (int i = 0; i < kDepth; ++i) orphan = AddOne(std::move(orphan));
    }
    EXPECT_FALSE(orphan.IsCompleted());
}

// Adds 0 to count - 1, so a count of 4 gives 6. Each await meets a finished task, so the loop
// reaches its end before the call returns.
Task<long> SumOfCompleted(int count) {
    long sum = 0;
    for (int i = 0; i < count; ++i) sum += co_await Task<int>::FromResult(i);
    co_return sum;
}

TEST_F(TaskTest, LoopOverCompletedTasksRunsInline) {
    auto task = SumOfCompleted(100000);
    EXPECT_EQ(task.Result(), 100000L * 99999L / 2);
}

// Kept as a local of a coroutine, it shows when the frame is destroyed, whether the body ran to
// its end or was freed while suspended.
struct Flag {
    explicit Flag(bool& destroyed) : destroyed_(destroyed) {}
    ~Flag() { destroyed_ = true; }
    bool& destroyed_;
};

// The two flags tell the endings apart: `destroyed` is set when the frame goes, `resumed` only if
// execution gets past the await.
Task<> WaitHolding(Task<int> inner, bool& destroyed, bool& resumed) {
    Flag flag(destroyed);
    co_await inner;
    resumed = true;
}

TEST_F(TaskTest, AbandonedSourceFreesItsWaitersWithoutResumingThem) {
    bool destroyed = false;
    bool resumed = false;
    // The handles are declared outside the scope of the source, so the coroutine is freed because
    // its source is gone and not because its handle was dropped.
    Task<> waiter;
    Task<> waiterOfWaiter;
    {
        TaskCompletionSource<int> source;
        waiter = WaitHolding(source.GetTask(), destroyed, resumed);
        bool destroyed2 = false;
        bool resumed2 = false;
        waiterOfWaiter = [](Task<> inner, bool& d, bool& r) -> Task<> {
            Flag flag(d);
            co_await inner;
            r = true;
        }(waiter, destroyed2, resumed2);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(resumed);
    // The handle stays usable after its coroutine is freed; it just reports a task that has not
    // completed.
    EXPECT_FALSE(waiter.IsCompleted());
    EXPECT_FALSE(waiterOfWaiter.IsCompleted());
    EXPECT_TRUE(uncaught_.empty());
}

// The first completion wins. The Try variants answer false, SetException throws std::logic_error,
// and the task keeps its first outcome.
TEST_F(TaskTest, CompletingASourceTwiceIsRefused) {
    TaskCompletionSource<> source;
    source.SetResult();
    EXPECT_FALSE(source.TrySetResult());
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_THROW(source.SetException(std::make_exception_ptr(std::runtime_error("x"))),
                 std::logic_error);
    EXPECT_TRUE(source.GetTask().IsCompletedSuccessfully());
}

TEST_F(TaskTest, ResultOfARunningTaskIsAnErrorNotABlock) {
    TaskCompletionSource<int> source;
    EXPECT_THROW(source.GetTask().Result(), std::logic_error);
    // A default-constructed Task refers to no task, so even asking for its state is an error.
    EXPECT_THROW(Task<int>().IsCompleted(), std::logic_error);
}

Task<std::unique_ptr<int>> MakeBox(Task<int> inner) {
    co_return std::make_unique<int>(co_await inner);
}

// MakeBox returns a temporary task, so its result can be moved out. A unique_ptr cannot be copied,
// so this compiles only if awaiting an rvalue moves the value.
Task<int> Unbox(Task<int> inner) {
    auto box = co_await MakeBox(std::move(inner));
    co_return *box;
}

TEST_F(TaskTest, MoveOnlyResultsMoveOutOfTemporaryTasks) {
    TaskCompletionSource<int> source;
    auto task = Unbox(source.GetTask());
    source.SetResult(7);
    EXPECT_EQ(task.Result(), 7);
}

Task<std::size_t> SizeOf(Task<std::vector<int>> shared) {
    // An rvalue copy of a shared handle: the others must still find the value.
    auto copy = shared;
    auto values = co_await std::move(copy);
    co_return values.size();
}

// Both coroutines await an rvalue handle while `shared` still refers to the task. If either moved
// the vector out, a later reader would find it empty instead of holding 3 elements.
TEST_F(TaskTest, AwaitingATemporaryCopyOfASharedTaskLeavesTheValueForOthers) {
    TaskCompletionSource<std::vector<int>> source;
    auto shared = source.GetTask();
    auto first = SizeOf(shared);
    auto second = SizeOf(shared);
    source.SetResult(std::vector<int>{1, 2, 3});
    EXPECT_EQ(first.Result(), 3u);
    EXPECT_EQ(second.Result(), 3u);
    EXPECT_EQ(shared.Result().size(), 3u);
}

// Counts copies along a value's path: a copy adds one, a move carries the count over unchanged.
struct CopyCounter {
    int copies = 0;
    CopyCounter() = default;
    CopyCounter(const CopyCounter& other) : copies(other.copies + 1) {}
    CopyCounter(CopyCounter&&) = default;
};

// The counterpart of the shared case: the awaited temporary is the only handle, so the value must
// reach `value` by moves alone and the count stays 0.
TEST_F(TaskTest, TheLastHandlesResultIsMovedNotCopied) {
    auto task = []() -> Task<int> {
        auto value = co_await []() -> Task<CopyCounter> { co_return CopyCounter{}; }();
        co_return value.copies;
    }();
    EXPECT_EQ(task.Result(), 0);
}

TEST_F(TaskTest, WithoutAContextAPendingTaskResumesOnTheThreadThatCompletesIt) {
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    // The lambda takes parameters instead of captures because the closure dies at the end of this
    // statement, while the coroutine frame, which holds the parameters, lives on.
    auto task = [](Task<int> inner, std::thread::id& where) -> Task<int> {
        int value = co_await inner;
        where = std::this_thread::get_id();
        co_return value;
    }(source.GetTask(), resumedOn);
    std::thread::id worker;
    std::thread thread([&] {
        worker = std::this_thread::get_id();
        source.SetResult(5);
    });
    // The join orders the worker's writes to `worker` and `resumedOn` before the reads below.
    thread.join();
    EXPECT_EQ(resumedOn, worker);
    EXPECT_EQ(task.Result(), 5);
}

// The completer may set the result before, during or after the coroutine registers its wait. Each
// of the 500 rounds gives the threads a new chance to meet in that window.
TEST_F(TaskTest, ManyThreadsRacingToAwaitAndCompleteLoseNoContinuation) {
    constexpr int kRounds = 500;
    int resumed = 0;
    for (int round = 0; round < kRounds; ++round) {
        TaskCompletionSource<int> source;
        std::thread completer([&] { source.SetResult(1); });
        auto task = [](Task<int> inner) -> Task<int> { co_return co_await inner; }(source.GetTask());
        completer.join();
        // Result() throws on an unfinished task, so a lost continuation fails the test instead of
        // hanging it. Each round adds 1.
        resumed += task.Result();
    }
    EXPECT_EQ(resumed, kRounds);
}

// WhenAll and WhenAny

TEST_F(TaskTest, WhenAllWaitsForEveryTaskThenRethrowsTheFirstFailure) {
    TaskCompletionSource<int> a;
    TaskCompletionSource<> b;
    TaskCompletionSource<int> c;
    auto all = WhenAll(a.GetTask(), b.GetTask(), c.GetTask());
    // The sources fail in the reverse of their argument order, to show that "first" means the
    // position in the call: `b` is reported although `c` failed earlier.
    c.SetException(std::make_exception_ptr(std::runtime_error("third")));
    b.SetException(std::make_exception_ptr(std::runtime_error("second")));
    EXPECT_FALSE(all.IsCompleted());  // `a` still runs
    a.SetResult(1);
    ASSERT_TRUE(all.IsFaulted());
    try {
        all.Result();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "second");
    }
    all = {};
    EXPECT_TRUE(uncaught_.empty());  // every failure went into the combined task
}

TEST_F(TaskTest, WhenAllOfAVectorCollectsResultsInOrder) {
    std::vector<TaskCompletionSource<int>> sources(3);
    std::vector<Task<int>> tasks;
    for (auto& s : sources) tasks.push_back(s.GetTask());
    auto all = WhenAll(tasks);
    // Completed in the order 2, 0, 1, so a result list built by time of arrival would differ from
    // the expected one.
    sources[2].SetResult(30);
    sources[0].SetResult(10);
    EXPECT_FALSE(all.IsCompleted());
    sources[1].SetResult(20);
    EXPECT_EQ(all.Result(), (std::vector<int>{10, 20, 30}));
    // With nothing to wait for, the combined task is complete from the start.
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
}

TEST_F(TaskTest, WhenAnyAnswersTheFirstToEndAndNeverFailsItself) {
    TaskCompletionSource<int> slow;
    TaskCompletionSource<> fast;
    auto any = WhenAny(slow.GetTask(), fast.GetTask());
    EXPECT_FALSE(any.IsCompleted());
    // A failure counts as an end. The result is the index of the task that ended, here 1, and the
    // exception stays with that task.
    fast.SetException(std::make_exception_ptr(std::runtime_error("fast failed")));
    ASSERT_TRUE(any.IsCompletedSuccessfully());
    EXPECT_EQ(any.Result(), 1u);
    slow.SetResult(3);  // the loser finishing later changes nothing
    EXPECT_EQ(any.Result(), 1u);
    // Lets go of the failed task's source. Watching through WhenAny does not count as observing
    // the failure, so the handler hears of it.
    fast = {};
    EXPECT_EQ(uncaught_, (std::vector<std::string>{"fast failed"}));  // nobody awaited it
}

TEST_F(TaskTest, WhenAnyWithCompletedTasksPicksTheLowestAtOnce) {
    TaskCompletionSource<> pending;
    // Index 0 is pending and is passed over; 1 and 2 are both complete, and the lower one is the
    // answer.
    auto any = WhenAny(pending.GetTask(), CompletedTask(), CompletedTask());
    EXPECT_EQ(any.Result(), 1u);
}

// Both sources die at the end of the inner scope with no outcome, so no index can be given. The
// handle outside must still answer IsCompleted() afterwards.
TEST_F(TaskTest, WhenAnyWhoseInputsAreAllAbandonedNeverCompletes) {
    Task<std::size_t> any;
    {
        TaskCompletionSource<> a;
        TaskCompletionSource<> b;
        any = WhenAny(a.GetTask(), b.GetTask());
    }
    EXPECT_FALSE(any.IsCompleted());
}

}  // namespace
}  // namespace Eng
