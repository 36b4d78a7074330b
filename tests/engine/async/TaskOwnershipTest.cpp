// Tests of coroutines that belong to an object: ended with a component, or keeping a shared
// owner alive, and the lifetime token of an engine object.
#include "engine/async/TaskOwnership.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/AsyncRuntime.h"
#include "engine/async/Awaiters.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/engine/async/AsyncFixture.h"

namespace Eng::Testing {
namespace {

using TaskOwnershipTest = AsyncFixture;

class Waiting : public Component {
public:
    int resumed = 0;
    bool caught = false;
    // A member coroutine: it belongs to the component, and `this` is never used once the
    // component is gone.
    Task<> WaitThenCount(double seconds) {
        try {
            co_await Delay(seconds);
        } catch (...) {
            caught = true;  // never reached for a dead owner: its coroutine runs no further
        }
        ++resumed;
    }
    Task<> NextFrameThenCount() {
        co_await NextFrame();
        ++resumed;
    }
    // Waits for a task that only another thread completes.
    Task<> AwaitThenCount(Task<> task) {
        co_await task;
        ++resumed;
    }
    // Destroys its own object while it runs, then waits.
    Task<> DestroyOwnObjectThenWait(bool& ranOn) {
        DestroyImmediate(gameObject());
        ranOn = true;  // not the component's: the coroutine itself goes on until it waits
        co_await NextFrame();
        ++resumed;
    }
    // Awaits another coroutine of its own.
    Task<> Outer(Task<>& inner) {
        inner = NextFrameThenCount();
        co_await inner;
        ++resumed;
    }
};

// A free coroutine taking the component first belongs to it as well.
Task<> CountLater(Waiting& waiting) {
    co_await NextFrame();
    ++waiting.resumed;
}

TEST_F(TaskOwnershipTest, MemberCoroutineEndsWithItsComponentWithoutRunningFurther) {
    GameObject& object = GameObject::Create("owner");
    auto& kept = object.AddComponent<Waiting>();
    auto keptTask = kept.WaitThenCount(0.5);
    GameObject& doomed = GameObject::Create("doomed");
    auto& dying = doomed.AddComponent<Waiting>();
    auto delayTask = dying.WaitThenCount(0.5);
    auto frameTask = dying.NextFrameThenCount();
    harness.RunFrames(5);
    auto lateFrameTask = dying.NextFrameThenCount();
    DestroyImmediate(doomed);
    // Ended by the death itself, not when the waits would have ended.
    EXPECT_TRUE(delayTask.IsCanceled());
    EXPECT_TRUE(frameTask.IsCompletedSuccessfully());
    EXPECT_TRUE(lateFrameTask.IsCanceled());
    harness.RunFrames(60);
    EXPECT_TRUE(keptTask.IsCompletedSuccessfully());
    EXPECT_EQ(kept.resumed, 1);
    EXPECT_EQ(ExceptionLines(), 0u);
}

TEST_F(TaskOwnershipTest, ComponentDestroyedAtTheEndOfTheFrameEndsItsWaitsThenAndTellsItsAwaitersLater) {
    GameObject& doomed = GameObject::Create("doomed");
    auto& dying = doomed.AddComponent<Waiting>();
    bool awaiterSawCancel = false;
    [](Task<> member, bool& sawCancel) -> Task<> {
        try {
            co_await member;
        } catch (const OperationCanceled&) {
            sawCancel = true;
        }
    }(dying.WaitThenCount(0.5), awaiterSawCancel);
    Destroy(doomed);
    harness.RunFrames(1);  // destroyed at the end of this frame
    EXPECT_FALSE(awaiterSawCancel) << "resumed inside the object's destruction";
    harness.RunFrames(1);
    EXPECT_TRUE(awaiterSawCancel);
    EXPECT_EQ(ExceptionLines(), 0u);
}

TEST_F(TaskOwnershipTest, CoroutineOfAComponentThatDiesWhileAWorkerHoldsItsWaitEndsWhenTheWaitEnds) {
    AsyncRuntime::Current();
    GameObject& doomed = GameObject::Create("doomed");
    TaskCompletionSource<> source;
    auto task = doomed.AddComponent<Waiting>().AwaitThenCount(source.GetTask());
    DestroyImmediate(doomed);
    EXPECT_TRUE(task.IsCanceled());
    std::thread([&] { source.SetResult(); }).join();
    harness.RunFrames(2);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(ExceptionLines(), 0u);
}

TEST_F(TaskOwnershipTest, CoroutineThatDestroysItsOwnObjectEndsAtItsNextWait) {
    GameObject& doomed = GameObject::Create("doomed");
    bool ranOn = false;
    auto task = doomed.AddComponent<Waiting>().DestroyOwnObjectThenWait(ranOn);
    EXPECT_TRUE(ranOn);
    harness.RunFrames(2);
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(TaskOwnershipTest, NestedMemberCoroutinesAndFreeOnesTakingTheComponentEndTogether) {
    GameObject& doomed = GameObject::Create("doomed");
    auto& dying = doomed.AddComponent<Waiting>();
    Task<> inner;
    auto outer = dying.Outer(inner);
    auto free = CountLater(dying);
    DestroyImmediate(doomed);
    EXPECT_TRUE(inner.IsCanceled());
    EXPECT_TRUE(outer.IsCanceled());
    EXPECT_TRUE(free.IsCanceled());
    harness.RunFrames(2);
    EXPECT_EQ(ExceptionLines(), 0u);
}

TEST_F(TaskOwnershipTest, LifetimeTokenIsCanceledWhenTheObjectDies) {
    GameObject& doomed = GameObject::Create("doomed");
    auto& component = doomed.AddComponent<Waiting>();
    const CancellationToken token = LifetimeToken(component);
    EXPECT_EQ(LifetimeToken(component).IsCancellationRequested(), false);
    auto delay = Delay(10.0, token);
    bool told = false;
    auto registration = token.Register([&] { told = true; });
    DestroyImmediate(doomed);
    EXPECT_TRUE(told);
    EXPECT_TRUE(token.IsCancellationRequested());
    harness.RunFrames(1);
    EXPECT_TRUE(delay.IsCanceled());
}

// Shared owners: kept alive while a coroutine of their own runs.
class Owned : public SharedCoroutineOwner {
public:
    explicit Owned(std::vector<std::string>& journal) : journal_(journal) {}
    ~Owned() { journal_.push_back("freed"); }
    Task<> WaitThenNote(Task<> wait) {
        co_await wait;
        journal_.push_back("noted " + text_);
    }

private:
    std::vector<std::string>& journal_;
    std::string text_ = "by a live owner";
};

TEST_F(TaskOwnershipTest, SharedOwnerLivesUntilItsCoroutineEnds) {
    std::vector<std::string> journal;
    TaskCompletionSource<> wait;
    auto owned = std::make_shared<Owned>(journal);
    owned->WaitThenNote(wait.GetTask());
    owned.reset();
    EXPECT_TRUE(journal.empty());
    wait.SetResult();
    EXPECT_EQ(journal, (std::vector<std::string>{"noted by a live owner", "freed"}));

    // An owner that no shared_ptr holds is not kept (nor required).
    std::vector<std::string> local;
    {
        Owned onStack(local);
        onStack.WaitThenNote(CompletedTask());
    }
    EXPECT_EQ(local, (std::vector<std::string>{"noted by a live owner", "freed"}));
}

}  // namespace
}  // namespace Eng::Testing
