// The balance label: it waits for the game, shows the balance, and counts to each new one.
#include "src/wallet/CurrencyIndicator.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "tests/src/wallet/WalletFixture.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Wallet {
namespace {

using Testing::Gems;
using Testing::Gold;

class CurrencyIndicatorTest : public ::testing::Test, public Testing::WalletFixture {
protected:
    CurrencyIndicatorTest() {
        // The signal and the awaiter must be in place before Start, because the container is
        // started there.
        bus->DeclareSignal<Halvren::Flow::GameSceneLoaded>();
        container.BindInterfacesAndSelfTo<Halvren::Flow::GameStartedAwaiter>().AsSingle();
        Start();
    }
    // The object stays inactive while it is put together, so the currency name, the label and the
    // injected services are all set when it turns active.
    CurrencyIndicator& Make(const std::string& currency) {
        Eng::GameObject& go = Eng::GameObject::Create("Coins");
        Eng::Text& text = go.AddComponent<Eng::Text>();
        go.SetActive(false);
        auto& view = go.AddComponent<CurrencyIndicator>();
        view.currencyName = currency;
        view.counter = &text;
        container.InjectGameObject(go);
        go.SetActive(true);
        return view;
    }
    std::string Shown(const CurrencyIndicator& view) { return view.counter->text(); }

    // Built after the wallet fixture's members and destroyed before them, so the container and the
    // bus outlast the harness.
    Eng::Testing::EngineHarness harness;
};

TEST_F(CurrencyIndicatorTest, ShowsTheBalanceOnceTheGameStartedAndCountsToEachNewOne) {
    // Credited before the indicator exists, so the 1500 has to come from the wallet's balance and
    // not from a transaction the indicator heard.
    wallet->Add(GoldOf(1500), "start");
    auto& view = Make("Gold");
    harness.RunFrames(2);
    EXPECT_EQ(Shown(view), "");  // the game has not started yet
    bus->Fire<Halvren::Flow::GameSceneLoaded>();
    harness.RunFrames(30);
    EXPECT_EQ(Shown(view), "1.50k");

    wallet->Add(GoldOf(1000), "quest");
    // shownValue already gives the target, 1500 + 1000, while the label is still on its way there.
    EXPECT_EQ(view.shownValue(), 2500);
    harness.RunFrames(3);
    // Part of the way: counting, not jumping.
    const std::string midway = Shown(view);
    EXPECT_NE(midway, "1.50k");
    EXPECT_NE(midway, "2.50k");
    harness.RunFrames(30);
    EXPECT_EQ(Shown(view), "2.50k");

    // A transaction in another currency must leave the Gold label as it is.
    wallet->Add(GemsOf(7), "other");
    harness.RunFrames(30);
    EXPECT_EQ(Shown(view), "2.50k");
}

TEST_F(CurrencyIndicatorTest, ANewTransactionDuringACountRestartsItTowardsTheNewestBalance) {
    // Fired before the indicator is made: one that arrives late must still learn that the game has
    // started, and shows "0" within two frames.
    bus->Fire<Halvren::Flow::GameSceneLoaded>();
    auto& view = Make("Gold");
    harness.RunFrames(2);
    EXPECT_EQ(Shown(view), "0");
    wallet->Add(GoldOf(100), "a");
    // Two frames leave the first count unfinished when the second credit arrives. The label must
    // then end at 200 and not stop at the first target of 100.
    harness.RunFrames(2);
    wallet->Add(GoldOf(100), "b");
    harness.RunFrames(40);
    EXPECT_EQ(Shown(view), "200");
}

TEST_F(CurrencyIndicatorTest, AnUnknownCurrencyIsReportedAndLeavesTheLabelBlank) {
    bus->Fire<Halvren::Flow::GameSceneLoaded>();
    auto& view = Make("Silver");
    harness.RunFrames(2);
    EXPECT_EQ(view.currency(), nullptr);
    // Only the start of the message is compared, as the rest lists the registered names.
    EXPECT_TRUE(harness.capture().Contains("No such currency found. Try these: "));
    // With no currency resolved, later transactions must not write to the label either.
    wallet->Add(GoldOf(5), "a");
    harness.RunFrames(20);
    EXPECT_EQ(Shown(view), "");
}

}  // namespace
}  // namespace Vorn::Wallet
