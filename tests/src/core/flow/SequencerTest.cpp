// Tests of signal-bound command flows: order, waits, second firings, failures, parameters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/AsyncRuntime.h"
#include "engine/async/UncaughtErrors.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/di/Container.h"
#include "engine/core/Log.h"
#include "engine/di/SignalBus.h"
#include "src/core/flow/BindSignalToCommand.h"
#include "src/core/flow/Command.h"
#include "src/core/flow/SignalWrapper.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

// Drives chains of commands bound to signals and compares what they leave in a shared journal with
// the exact sequence expected. The small commands add a line when they are created, run or
// resumed, and those that wait park a completion source in a shared list, so that a test decides
// when a run goes on. The fixture supplies a container and a bus with the signals declared; a test
// binds its chain, starts the container, fires and then reads the journal. Journal, waits and
// thread list are function statics that outlive a test, so they must be emptied before use.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Waits released by the test, oldest first.
std::vector<Eng::TaskCompletionSource<>>& Waits() {
    static std::vector<Eng::TaskCompletionSource<>> waits;
    return waits;
}

struct Go {};
struct Nested {};
struct Level {
    int number = 0;
};
struct PrepareLevel {
    std::shared_ptr<Level> level;
    int attempt = 0;
    // The tuple holds references to this record's fields, so it must not outlive the record. The
    // two types differ, which lets UsesLevel ask for each value by type alone.
    auto Members() const { return std::tie(level, attempt); }
};

// Creation and execution are noted separately, so the journal shows when a command came into
// being: "create 2" after "run 1" means the second step did not exist while the first one ran.
template <int N>
struct Step : Command {
    Step() { Journal().push_back("create " + std::to_string(N)); }
    Eng::Task<> Execute() override {
        Journal().push_back("run " + std::to_string(N));
        return Eng::CompletedTask();
    }
};

struct Waiting : Command {
    Eng::Task<> Execute() override {
        Journal().push_back("wait");
        // A fresh source per execution keeps overlapping runs apart: after two firings, Waits()[0]
        // resumes the first run and Waits()[1] the second.
        Waits().emplace_back();
        // back() is evaluated before the coroutine suspends, so a source added later by another
        // run does not change what this one waits for.
        co_await Waits().back().GetTask();
        // Reached only when the wait ends with a result; an exception set on the source is
        // rethrown at the co_await, and "waited" is then missing.
        Journal().push_back("waited");
    }
};

// Notes the thread it runs on.
struct OnThread : Command {
    Eng::Task<> Execute() override {
        Threads().push_back(std::this_thread::get_id());
        return Eng::CompletedTask();
    }
    static std::vector<std::thread::id>& Threads() {
        static std::vector<std::thread::id> threads;
        return threads;
    }
};

struct Failing : Command {
    Failing() { Journal().push_back("create failing"); }
    Eng::Task<> Execute() override {
        // The co_await makes Execute a coroutine, so the exception below goes to the coroutine's
        // promise and from there into the task, not straight out of the call.
        co_await Eng::CompletedTask();
        throw std::runtime_error("second step broke");
    }
};

struct Canceling : Command {
    // Cancel() must leave by an exception, because no task is returned after it.
    Eng::Task<> Execute() override { Cancel(); }
};

// Its task ends canceled rather than failed.
struct CanceledTask : Command {
    // Nothing is thrown from Execute itself, unlike in Canceling: the run can learn of the
    // cancellation only from the returned task.
    Eng::Task<> Execute() override { return Eng::Task<>::FromCanceled(); }
};

// Starts a coroutine of its own without awaiting it; the run drops the command at once.
struct StartsItsOwnCoroutine : Command {
    // Marks the moment the last owner lets go of the command, which the test compares with the
    // line written by Tail().
    ~StartsItsOwnCoroutine() override { Journal().push_back("destroyed"); }
    Eng::Task<> Execute() override {
        Tail();
        return Eng::CompletedTask();
    }
    Eng::Task<> Tail() {
        Waits().emplace_back();
        co_await Waits().back().GetTask();
        // Reads a member after resuming, so this works only if the command object is still alive
        // when the wait ends.
        Journal().push_back("tail " + name_);
    }
    std::string name_ = "still here";
};

struct UsesLevel : Command {
    // Must run before Execute, which reads both fields. The int comes as a pointer and is copied
    // out, while the level stays shared with the signal's record. For a record with Level{7} and
    // 2, level->number is 7 and attempt is 2.
    void Inject(Eng::Injector& in) {
        level = in.Resolve<Level>();
        attempt = *in.Resolve<int>();
    }
    Eng::Task<> Execute() override {
        Journal().push_back("level " + std::to_string(level->number) + " attempt " + std::to_string(attempt));
        return Eng::CompletedTask();
    }
    std::shared_ptr<Level> level;
    int attempt = 0;
};

// Subscribes in its initialization, as services do.
struct PlainSubscriber : Eng::IInitializable {
    explicit PlainSubscriber(Eng::Injector& in) : bus(in.Resolve<Eng::SignalBus>()) {}
    void Initialize() override {
        // The handler captures nothing, so calling it does not depend on this object still being
        // alive.
        bus->Subscribe<Go>([] { Journal().push_back("plain subscriber"); });
    }
    std::shared_ptr<Eng::SignalBus> bus;
};

class FlowTest : public ::testing::Test {
protected:
    // Empties the statics an earlier test may have filled, then binds the bus before a test makes
    // its chain, so that the container hands out the same bus the test fires on. A new signal type
    // used with this fixture has to be declared here as well.
    void SetUp() override {
        Journal().clear();
        Waits().clear();
        bus = std::make_shared<Eng::SignalBus>();
        container.BindInstance(bus);
        bus->DeclareSignal<Go>();
        bus->DeclareSignal<Nested>();
        bus->DeclareSignal<PrepareLevel>();
    }
    // Runs before the fixture's members are destroyed, so remaining sources are dropped while the
    // harness and the container still exist.
    void TearDown() override { Waits().clear(); }

    // Declared first and therefore destroyed last: the bus pointer and the container go while the
    // harness still stands.
    Eng::Testing::EngineHarness harness;
    Eng::Container container;
    std::shared_ptr<Eng::SignalBus> bus;
};

TEST_F(FlowTest, ImmediateCommandsRunToTheEndInsideFire) {
    BindSignalToCommand<Go>(container).To<Step<1>>().To<Step<2>>().To<Step<3>>();
    container.Start();
    bus->Fire<Go>();
    // Creation and running alternate, so a command is made only after the one before it has
    // finished. All six lines are present when Fire returns, without a frame having run.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create 1", "run 1", "create 2", "run 2", "create 3", "run 3"}));
}

TEST_F(FlowTest, WaitingSecondCommandHoldsTheThirdAndASecondFiringStartsAFreshRun) {
    BindSignalToCommand<Go>(container).To<Step<1>>().To<Waiting>().To<Step<3>>();
    container.Start();
    bus->Fire<Go>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create 1", "run 1", "wait"}));
    // Passing frames do not move the run: the journal keeps its three lines until the source of
    // the wait is completed.
    harness.RunFrames(2);
    EXPECT_EQ(Journal().size(), 3u);
    // The second firing neither joins nor restarts the first run. Both are now parked, each at a
    // wait of its own.
    bus->Fire<Go>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create 1", "run 1", "wait", "create 1", "run 1", "wait"}));
    ASSERT_EQ(Waits().size(), 2u);
    Journal().clear();
    // Completed on the main thread, the wait resumes the run inside this call, so the rest of the
    // chain is in the journal without another frame. Only the first run moves on; the second still
    // waits.
    Waits()[0].SetResult();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"waited", "create 3", "run 3"}));
    Journal().clear();
    Waits()[1].SetResult();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"waited", "create 3", "run 3"}));
}

TEST_F(FlowTest, FailingSecondCommandLogsSignalAndErrorAndNeverCreatesTheThird) {
    BindSignalToCommand<Go>(container).To<Step<1>>().To<Failing>().To<Step<3>>();
    container.Start();
    // The failure stays inside the run: whoever fires the signal sees no exception.
    EXPECT_NO_THROW(bus->Fire<Go>());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create 1", "run 1", "create failing"}));
    auto lines = harness.capture().lines();
    int headline = harness.capture().IndexOf(
        "Error occurred while processing command for signal: Vorn.Core.(anonymous namespace).Go. See next log "
        "for more details");
    // This check and the one on the size are ASSERTs because lines is indexed with headline and
    // headline + 1; going on with a missing headline would read outside the vector.
    ASSERT_GE(headline, 0);
    EXPECT_EQ(lines[headline].level, Eng::LogLevel::Error);
    ASSERT_GT(lines.size(), static_cast<std::size_t>(headline + 1));
    EXPECT_NE(lines[headline + 1].text.find("second step broke"), std::string::npos);
    // Logged by the run, then once more by the handler of uncaught errors.
    EXPECT_EQ(harness.capture().Count("second step broke"), 2u);
    // A later firing starts again from the first command.
    Journal().clear();
    bus->Fire<Go>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create 1", "run 1", "create failing"}));
}

TEST_F(FlowTest, AWaitEndedOnAWorkerThreadContinuesTheRunOnTheMainThread) {
    struct Case {
        bool fails;
    };
    // As the game's start-up does: this thread becomes the main thread.
    Eng::AsyncRuntime::Current();
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.fails ? "failing wait" : "completed wait");
        Journal().clear();
        Waits().clear();
        OnThread::Threads().clear();
        harness.capture().Clear();
        // Each pass has its own container, destroyed at the end of the pass. With a longer-lived
        // one, the chain of the first case would still listen on the shared bus and answer the
        // second case's firing too.
        Eng::Container local;
        local.BindInstance(bus);
        BindSignalToCommand<Nested>(local).To<Waiting>().To<OnThread>();
        local.Start();
        bus->Fire<Nested>();
        ASSERT_EQ(Waits().size(), 1u);
        std::thread worker([&] {
            if (c.fails)
                Waits()[0].SetException(std::make_exception_ptr(std::runtime_error("worker wait broke")));
            else
                Waits()[0].SetResult();
        });
        // The join orders the worker's writes before the reads below, so the journal can be
        // checked without a lock. It also ends the use of c and Waits() by reference before the
        // next pass changes them.
        worker.join();
        // Nothing ran on the worker: the waiting command awaited on the main thread and goes on
        // there, from the main thread's queue.
        EXPECT_EQ(Journal(), (std::vector<std::string>{"wait"}));
        EXPECT_FALSE(harness.capture().Contains("Error occurred while processing command"));
        harness.RunFrames(1);
        // OnThread writes to its own list and not to the journal, so a completed wait gives "wait"
        // and "waited", and a failed one only "wait".
        EXPECT_EQ(Journal().size(), c.fails ? 1u : 2u);
        if (c.fails) {
            EXPECT_TRUE(OnThread::Threads().empty());
            EXPECT_TRUE(harness.capture().Contains("Error occurred while processing command for signal"));
            EXPECT_TRUE(harness.capture().Contains("worker wait broke"));
        } else {
            EXPECT_EQ(OnThread::Threads(), (std::vector<std::thread::id>{std::this_thread::get_id()}));
        }
    }
}

TEST_F(FlowTest, CancelInsideExecuteEndsTheRunLikeAFailure) {
    BindSignalToCommand<Go>(container).To<Canceling>().To<Step<2>>();
    container.Start();
    bus->Fire<Go>();
    // Canceling writes nothing, so an empty journal means that Step<2> was not even created.
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(harness.capture().Contains("Command was canceled"));
    EXPECT_TRUE(harness.capture().Contains("Error occurred while processing command for signal"));
}

TEST_F(FlowTest, CanceledCommandReachesTheHandlerOfUncaughtErrorsLikeAFailedOne) {
    std::vector<std::string> reported;
    auto previous = Eng::UncaughtErrors::SetHandler([&](std::exception_ptr error) {
        reported.push_back(Eng::DescribeException(error));
    });
    // Each of the two chains ends at its first command, so two firings give two headlines and two
    // reports. This one covers a task that ends canceled, the Nested one a call of Cancel().
    BindSignalToCommand<Go>(container).To<CanceledTask>().To<Step<2>>().To<Canceling>();
    BindSignalToCommand<Nested>(container).To<Canceling>();
    container.Start();
    bus->Fire<Go>();
    bus->Fire<Nested>();
    // The handler refers to the local vector, so the previous handler goes back before the ASSERT
    // below can leave the test early.
    Eng::UncaughtErrors::SetHandler(previous);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(harness.capture().Count("Error occurred while processing command for signal"), 2u);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[0].find("canceled"), std::string::npos) << reported[0];
    EXPECT_NE(reported[1].find("Command was canceled"), std::string::npos) << reported[1];
}

TEST_F(FlowTest, CommandLivesWhileACoroutineOfItsOwnRuns) {
    BindSignalToCommand<Go>(container).To<StartsItsOwnCoroutine>().To<Step<2>>();
    container.Start();
    bus->Fire<Go>();
    // Execute returned a completed task, so the run has moved past the first command. "destroyed"
    // is absent because the suspended Tail() still needs the object.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create 2", "run 2"}));
    ASSERT_EQ(Waits().size(), 1u);
    Waits()[0].SetResult();
    // The order of the last two lines is the point: the coroutine reads name_ first, and the
    // command is released only afterwards.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create 2", "run 2", "tail still here", "destroyed"}));
}

TEST_F(FlowTest, RecordMembersReachCommandsByType) {
    BindSignalToCommand<PrepareLevel>(container).To<UsesLevel>();
    container.Start();
    bus->Fire(PrepareLevel{std::make_shared<Level>(Level{7}), 2});
    EXPECT_EQ(Journal(), (std::vector<std::string>{"level 7 attempt 2"}));
}

TEST_F(FlowTest, FiredSignalNestsItsRunInsideTheOuterOne) {
    BindSignalToCommand<Go>(container).To<Step<1>>().To<SignalWrapper<Nested>>().To<Step<3>>();
    BindSignalToCommand<Nested>(container).To<Step<2>>();
    container.Start();
    bus->Fire<Go>();
    // Step 2 belongs to the chain of Nested, yet its lines fall between those of steps 1 and 3:
    // the outer chain goes on after the nested run is through.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create 1", "run 1", "create 2", "run 2", "create 3", "run 3"}));
}

TEST_F(FlowTest, ChainWithoutCommandsRegistersNothingAndPlainSubscribersStillRun) {
    // Kept in a variable, so the check below looks at a chain that is open but has been given no
    // command.
    auto chain = BindSignalToCommand<Go>(container);
    EXPECT_FALSE(container.HasBinding<SignalCommandWrapper<Go>>());
    container.BindInterfacesTo<PlainSubscriber>();
    container.Start();
    bus->Fire<Go>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"plain subscriber"}));
}

TEST_F(FlowTest, OneWrapperPerChainHoldingTheWholeListAndItsRunPrecedesPlainSubscribers) {
    // Bound ahead of the chain, and still its line comes last in the journal: the precedence of
    // the run does not follow from the order of binding.
    container.BindInterfacesTo<PlainSubscriber>();
    BindSignalToCommand<Go>(container).To<Step<1>>().To<Step<2>>();
    container.Start();
    auto wrappers = container.ResolveAll<SignalCommandWrapper<Go>>();
    // Both To calls end up in one wrapper. With a wrapper per command, a firing would start
    // separate runs instead of one ordered run.
    ASSERT_EQ(wrappers.size(), 1u);
    EXPECT_EQ(wrappers[0]->commands().size(), 2u);
    bus->Fire<Go>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create 1", "run 1", "create 2", "run 2", "plain subscriber"}));
}

TEST_F(FlowTest, DisposedContainerUnsubscribesAndStopsWaitingRuns) {
    // Held by pointer so that the container can be destroyed in mid-test, while the fixture's
    // share of the bus keeps it available for the count below.
    auto local = std::make_unique<Eng::Container>();
    local->BindInstance(bus);
    BindSignalToCommand<Nested>(*local).To<Waiting>().To<Step<2>>();
    local->Start();
    bus->Fire<Nested>();
    local.reset();
    EXPECT_EQ(bus->SubscriberCount<Nested>(), 0u);
    // The coroutine that was already waiting still resumes and writes "waited". What disposal
    // stops is the step to the next command, hence no "create 2".
    Waits()[0].SetResult();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"wait", "waited"}));
}

}  // namespace
}  // namespace Vorn::Core
