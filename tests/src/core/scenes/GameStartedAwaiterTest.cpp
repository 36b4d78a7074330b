// Tests of GameStartedAwaiter: actions before and after the game scene is ready, failures.
#include "src/core/scenes/GameStartedAwaiter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "src/core/scenes/GameSceneLoaded.h"

namespace Halvren::Flow {
namespace {

// Checks when GameStartedAwaiter runs the actions given to ExecuteAfterGameStarted, using a real
// signal bus and container. The constructor declares GameSceneLoaded on the bus, binds the bus and
// the awaiter, and starts the container before resolving the awaiter from it. The tests queue
// lambdas that append to the shared calls list and then fire the signal by hand, so the strings in
// the list show which actions ran and in what order.
class GameStartedAwaiterTest : public ::testing::Test {
protected:
    GameStartedAwaiterTest() {
        bus = std::make_shared<Eng::SignalBus>();
        bus->DeclareSignal<GameSceneLoaded>();
        container.BindInstance(bus);
        container.BindInterfacesAndSelfTo<GameStartedAwaiter>();
        container.Start();
        awaiter = container.Resolve<GameStartedAwaiter>();
    }
    Eng::Container container;
    std::shared_ptr<Eng::SignalBus> bus;
    std::shared_ptr<GameStartedAwaiter> awaiter;
    std::vector<std::string> calls;
};

TEST_F(GameStartedAwaiterTest, ActionBeforeTheSignalRunsOnceWhenItFiresActionAfterRunsAtOnce) {
    awaiter->ExecuteAfterGameStarted([this] { calls.push_back("early 1"); });
    awaiter->ExecuteAfterGameStarted([this] { calls.push_back("early 2"); });
    EXPECT_TRUE(calls.empty());
    bus->Fire<GameSceneLoaded>();
    EXPECT_EQ(calls, (std::vector<std::string>{"early 1", "early 2"}));
    EXPECT_TRUE(awaiter->gameStarted());
    awaiter->ExecuteAfterGameStarted([this] { calls.push_back("late"); });
    EXPECT_EQ(calls.back(), "late");
    // A second signal must replay neither the early actions nor the late one, so the count stays
    // at 2 + 1 = 3.
    bus->Fire<GameSceneLoaded>();
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(GameStartedAwaiterTest, AFailingActionStopsTheListAndKeepsIt) {
    awaiter->ExecuteAfterGameStarted([this] { calls.push_back("first"); });
    awaiter->ExecuteAfterGameStarted([] { throw std::runtime_error("action failed"); });
    awaiter->ExecuteAfterGameStarted([this] { calls.push_back("third"); });
    // The exception travels out of Fire to the code that raised the signal, and the action queued
    // after the failing one does not run.
    EXPECT_THROW(bus->Fire<GameSceneLoaded>(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(awaiter->gameStarted());
}

}  // namespace
}  // namespace Halvren::Flow
