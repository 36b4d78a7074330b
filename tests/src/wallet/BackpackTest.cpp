// The backpack: holding, spending, and pouring its content into the wallet.
#include "src/wallet/Backpack.h"

#include <gtest/gtest.h>

#include "tests/src/wallet/WalletFixture.h"

namespace Vorn::Wallet {
namespace {

using Testing::Gems;
using Testing::Gold;

class BackpackTest : public ::testing::Test, public Testing::WalletFixture {
protected:
    BackpackTest() {
        // The container has to be started before the backpack is resolved from it.
        Start();
        backpack = container.Resolve<IBackpack>();
        // Each line holds the currency's new total, not the change: adding 12 to 30 writes "Gold
        // 42".
        backpack->AddOnUpdate([this](const Money& m) { updates.push_back(m.Type().Name() + " " + m.Amount().ToString()); });
    }
    std::shared_ptr<IBackpack> backpack;
    std::vector<std::string> updates;
};

TEST_F(BackpackTest, HoldsAndSpendsTellingTheNewTotals) {
    // Besides answering zero, this query enters Gems into the backpack, which is why Gems comes
    // before Gold in the content below.
    EXPECT_EQ(backpack->GetAmountOf(Gems::Instance()), 0);
    backpack->Add(GoldOf(30));
    backpack->Add(GoldOf(12));
    EXPECT_TRUE(backpack->HasAmountOf(GoldOf(42)));
    EXPECT_FALSE(backpack->TrySpend(GoldOf(43)));
    EXPECT_TRUE(backpack->TrySpend(GoldOf(42)));
    // The refused spend of 43 leaves no line here; only the two credits and the successful spend
    // do.
    EXPECT_EQ(updates, (std::vector<std::string>{"Gold 30", "Gold 42", "Gold 0"}));
    // Asking for a currency entered it, so it is part of the content.
    const auto content = backpack->GetContent();
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(&content[0].Type(), &Gems::Instance());
}

// The returned content is what was held before the emptying. Neither the listeners nor the wallet
// hear of it.
TEST_F(BackpackTest, RefreshWithoutApplyingEmptiesItAndLeavesTheWalletAlone) {
    backpack->Add(GoldOf(5));
    backpack->Add(GemsOf(2));
    updates.clear();
    const auto content = backpack->Refresh(false);
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(content[0].Amount(), 5);
    EXPECT_EQ(content[1].Amount(), 2);
    EXPECT_TRUE(backpack->GetContent().empty());
    EXPECT_TRUE(updates.empty());
    EXPECT_TRUE(transactions.empty());
    EXPECT_EQ(wallet->GetAmountOf(Gold::Instance()), 0);
}

TEST_F(BackpackTest, RefreshWithApplyingCreditsEachCurrencyAsBackpack) {
    // Gives the wallet a balance of its own, so 105 proves that the 5 is added to it. This credit
    // is transaction 0, and the backpack's two follow as 1 and 2.
    wallet->Add(GoldOf(100), "start");
    backpack->Add(GoldOf(5));
    backpack->Add(GemsOf(2));
    updates.clear();
    backpack->Refresh(true);
    EXPECT_EQ(wallet->GetAmountOf(Gold::Instance()), 105);
    EXPECT_EQ(wallet->GetAmountOf(Gems::Instance()), 2);
    ASSERT_EQ(transactions.size(), 3u);
    EXPECT_EQ(transactions[1].Transaction.Info, "Backpack");
    EXPECT_EQ(transactions[2].Transaction.Info, "Backpack");
    // With applying, each currency does announce its new total of zero, unlike the refresh that
    // only discards.
    EXPECT_EQ(updates, (std::vector<std::string>{"Gold 0", "Gems 0"}));
    EXPECT_TRUE(backpack->GetContent().empty());
}

}  // namespace
}  // namespace Vorn::Wallet
