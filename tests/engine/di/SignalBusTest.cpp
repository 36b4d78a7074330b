// Tests of the signal bus: declaration, subscription, firing order and changes while firing.
#include "engine/di/SignalBus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Eng {
namespace {

// Drives a bus through declaring a signal type, subscribing handlers, firing and removing them by
// token. Handlers write into locals captured by reference, and the tests compare those after a
// firing, so both the set of handlers called and their order are checked. Ping is declared on each
// bus before it is used for firing, Undeclared never is, and Channel supplies identifiers that
// split the subscribers of one type.
struct Ping {
    int value = 0;
};
struct Undeclared {};
enum class Channel { A, B };

TEST(SignalBus, FiringOrSubscribingUndeclaredSignalIsAnErrorNamingIt) {
    SignalBus bus;
    try {
        bus.Fire<Undeclared>();
        // FAIL leaves the test at once. Without it a Fire that did not throw would skip the catch
        // block and the test would pass.
        FAIL();
    } catch (const DiError& e) {
        EXPECT_STREQ(e.what(), "Fired the undeclared signal Eng.(anonymous namespace).Undeclared");
    }
    EXPECT_THROW(bus.Subscribe<Undeclared>([] {}), DiError);
    bus.DeclareSignal<Ping>();
    EXPECT_THROW(bus.DeclareSignal<Ping>(), DiError);
    // Having no subscriber is not an error once the type is declared.
    EXPECT_NO_THROW(bus.Fire<Ping>());
}

TEST(SignalBus, SubscribersRunInSubscriptionOrderWithTheRecord) {
    SignalBus bus;
    bus.DeclareSignal<Ping>();
    std::vector<std::string> calls;
    bus.Subscribe<Ping>([&](const Ping& p) { calls.push_back("first " + std::to_string(p.value)); });
    // A handler may leave out the record parameter.
    bus.Subscribe<Ping>([&] { calls.push_back("second"); });
    bus.Fire(Ping{7});
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "second"}));
}

TEST(SignalBus, RemovalDuringAFiringTakesEffectAtOnceAdditionFromTheNextFiring) {
    SignalBus bus;
    bus.DeclareSignal<Ping>();
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference; the token itself exists
    // only after the second Subscribe.
    SignalToken second;
    bus.Subscribe<Ping>([&] {
        calls.push_back("first");
        // The token is cleared after use because the first handler runs again in the second
        // firing, and Unsubscribe throws for a subscription that is already gone.
        if (second) bus.Unsubscribe(second);
        second = {};
        // Each run of the first handler adds one more subscriber. The one added in the first
        // firing is called in the second; the one added in the second is not called at all, hence
        // a single "added" at the end.
        bus.Subscribe<Ping>([&] { calls.push_back("added"); });
    });
    second = bus.Subscribe<Ping>([&] { calls.push_back("second"); });
    bus.Subscribe<Ping>([&] { calls.push_back("third"); });
    bus.Fire<Ping>();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    bus.Fire<Ping>();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"}));
}

TEST(SignalBus, ASubscriberMayRemoveItselfWhileItRuns) {
    SignalBus bus;
    bus.DeclareSignal<Ping>();
    int calls = 0;
    SignalToken self;
    // The string belongs to the handler itself and is read after the handler has unsubscribed. The
    // bus must therefore keep the callable alive until it returns.
    self = bus.Subscribe<Ping>([&, text = std::string("kept alive while it runs")] {
        bus.Unsubscribe(self);
        calls += text.size() > 0 ? 1 : 0;
    });
    bus.Fire<Ping>();
    bus.Fire<Ping>();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bus.SubscriberCount<Ping>(), 0u);
}

// Removals out of a firing change the list in place, those during one change a copy: either
// way the others keep their order, and a token removes its own subscriber and no other.
TEST(SignalBus, RemovalsInAndOutOfFiringsKeepTheOthersInOrder) {
    SignalBus bus;
    bus.DeclareSignal<Ping>();
    std::vector<int> calls;
    std::vector<SignalToken> tokens;
    // Looked up when a handler runs, so a step of the test can change what a subscriber does
    // without subscribing it again, which would move it to the end.
    std::function<void()> then[12];
    for (int i = 0; i < 12; ++i)
        tokens.push_back(bus.Subscribe<Ping>([&calls, &then, i] {
            calls.push_back(i);
            if (then[i]) then[i]();
        }));
    SignalToken gone = tokens[4];
    // One from the middle, the first and the last are removed, which leaves 1 2 3 5 6 7 8 9 10.
    EXPECT_TRUE(bus.TryUnsubscribe(tokens[4]));
    EXPECT_TRUE(bus.TryUnsubscribe(tokens[0]));
    EXPECT_TRUE(bus.TryUnsubscribe(tokens[11]));
    EXPECT_FALSE(bus.TryUnsubscribe(gone));
    // Subscriber 6 removes 7 and 2 while the bus fires: 7 is not called, 2 already was.
    then[6] = [&] {
        bus.TryUnsubscribe(tokens[7]);
        bus.TryUnsubscribe(tokens[2]);
    };
    bus.Fire<Ping>();
    // 2 is still in this record because it ran before 6; its removal shows only in the next
    // firing.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 5, 6, 8, 9, 10}));
    then[6] = nullptr;
    calls.clear();
    bus.Subscribe<Ping>([&] { calls.push_back(12); });
    EXPECT_TRUE(bus.TryUnsubscribe(tokens[9]));
    bus.Fire<Ping>();
    // Left are 1 3 5 6 8 10 after the removals of 7, 2 and 9, and the new 12 comes last: seven in
    // all.
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 5, 6, 8, 10, 12}));
    EXPECT_EQ(bus.SubscriberCount<Ping>(), 7u);
}

TEST(SignalBus, UnsubscribeOfAMissingSubscriptionIsAnErrorTryUnsubscribeIsNot) {
    SignalBus bus;
    bus.DeclareSignal<Ping>();
    int calls = 0;
    SignalToken token = bus.Subscribe<Ping>([&] { ++calls; });
    bus.Unsubscribe(token);
    bus.Fire<Ping>();
    EXPECT_EQ(calls, 0);
    EXPECT_THROW(bus.Unsubscribe(token), DiError);
    EXPECT_FALSE(bus.TryUnsubscribe(token));
    // A default token names no subscription and is answered like one already removed.
    EXPECT_FALSE(bus.TryUnsubscribe(SignalToken{}));
}

TEST(SignalBus, IdentifiersKeepSubscribersApart) {
    SignalBus bus;
    bus.DeclareSignal<Ping>();
    std::vector<std::string> calls;
    bus.Subscribe<Ping>([&] { calls.push_back("none"); });
    bus.Subscribe<Ping>([&] { calls.push_back("A"); }, Channel::A);
    bus.Fire(Ping{}, Channel::A);
    // Nobody subscribed with B, and the subscriber without an identifier does not act as a
    // catch-all, so this firing leaves no entry.
    bus.Fire(Ping{}, Channel::B);
    bus.Fire(Ping{});
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "none"}));
    EXPECT_EQ(bus.SubscriberCount<Ping>(Channel::A), 1u);
}

TEST(SignalBus, AThrowingSubscriberStopsThatFiring) {
    SignalBus bus;
    bus.DeclareSignal<Ping>();
    int later = 0;
    bus.Subscribe<Ping>([] { throw std::runtime_error("handler failed"); });
    bus.Subscribe<Ping>([&] { ++later; });
    // The exception passes out of Fire to the caller, so the handlers after the failing one are
    // not reached.
    EXPECT_THROW(bus.Fire<Ping>(), std::runtime_error);
    EXPECT_EQ(later, 0);
}

TEST(SignalBus, ScopedSubscriptionEndsWithItsOwnerAndMayOutliveTheBus) {
    // A scoped subscription needs a bus owned by a shared_ptr; for the plain local bus at the end
    // SubscribeScoped throws.
    auto bus = std::make_shared<SignalBus>();
    bus->DeclareSignal<Ping>();
    int calls = 0;
    {
        ScopedSignalSubscription scoped = bus->SubscribeScoped<Ping>([&] { ++calls; });
        bus->Fire<Ping>();
        // Moving hands the subscription over without doubling it. The two firings inside the block
        // count once each, the one after it not at all, which gives 2.
        ScopedSignalSubscription moved = std::move(scoped);
        EXPECT_FALSE(scoped.active());
        bus->Fire<Ping>();
    }
    bus->Fire<Ping>();
    EXPECT_EQ(calls, 2);
    ScopedSignalSubscription outliving = bus->SubscribeScoped<Ping>([] {});
    bus.reset();
    outliving.Reset();  // the bus is gone: nothing to do, nothing breaks
    SignalBus unshared;
    unshared.DeclareSignal<Ping>();
    EXPECT_THROW(unshared.SubscribeScoped<Ping>([] {}), DiError);
}

}  // namespace
}  // namespace Eng
