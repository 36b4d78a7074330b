// The wallet: crediting, spending, the save logic, the save record and a first start.
#include "src/wallet/Wallet.h"

#include <gtest/gtest.h>

#include "src/configs/Parser.h"
#include "src/saves/SaveComponentAttribute.h"
#include "tests/src/wallet/WalletFixture.h"

namespace Vorn::Wallet {
namespace {

using Testing::Gems;
using Testing::Gold;

// Starts the container with the defaults left empty, so each test begins with a wallet that has no
// accounts.
class WalletTest : public ::testing::Test, public Testing::WalletFixture {
protected:
    WalletTest() { Start(); }
};

TEST_F(WalletTest, AnUnusedCurrencyHasNothingAndAFailedSpendStillOpensItsAccount) {
    EXPECT_EQ(wallet->GetAmountOf(Gold::Instance()), 0);
    // Asking for the balance answers zero without opening an account, unlike the backpack, where
    // the question enters the currency.
    EXPECT_EQ(wallet->GetAccount(Gold::Instance()), nullptr);
    EXPECT_FALSE(wallet->CanSpend(GoldOf(1)));

    // The refusal has a side effect: the account now exists with a zero balance and nothing spent,
    // though no transaction is fired.
    EXPECT_FALSE(wallet->TrySpend(GoldOf(1), "shop"));
    auto account = wallet->GetAccount(Gold::Instance());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->Amount(), 0);
    EXPECT_EQ(account->Spent(), 0);
    EXPECT_TRUE(transactions.empty());
}

TEST_F(WalletTest, SpendingExactlyTheBalanceLeavesNothingAndFiresTheNegatedAmount) {
    wallet->Add(GoldOf(250), "quest");
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0].Type, &Gold::Instance());
    // Value is the balance after the change, while Transaction.Amount is the change itself. The
    // two agree here only because the account started at zero.
    EXPECT_EQ(transactions[0].Value, 250);
    EXPECT_EQ(transactions[0].TotalSpent, 0);
    EXPECT_EQ(transactions[0].Transaction.Type, TransactionType::Received);
    EXPECT_EQ(transactions[0].Transaction.Amount, 250);
    EXPECT_EQ(transactions[0].Transaction.Info, "quest");

    EXPECT_TRUE(wallet->CanSpend(GoldOf(250)));
    EXPECT_TRUE(wallet->TrySpend(GoldOf(250), "shop"));
    EXPECT_EQ(wallet->GetAmountOf(Gold::Instance()), 0);
    ASSERT_EQ(transactions.size(), 2u);
    EXPECT_EQ(transactions[1].Value, 0);
    // TotalSpent grows by the positive amount, although the transaction carries the same 250
    // negated.
    EXPECT_EQ(transactions[1].TotalSpent, 250);
    EXPECT_EQ(transactions[1].Transaction.Type, TransactionType::Spend);
    EXPECT_EQ(transactions[1].Transaction.Amount, -250);
    EXPECT_EQ(transactions[1].Transaction.Info, "shop");

    // An amount below one counts in full, even though its text form would be "0", so an empty
    // account cannot cover it.
    EXPECT_FALSE(wallet->TrySpend(GoldOf(0.5), "shop"));
    EXPECT_EQ(wallet->GetAmountOf(Gold::Instance()), 0);
    EXPECT_EQ(transactions.size(), 2u);
}

// Both directions check the currency before touching anything, so the balance stays 10 and the
// credit from "quest" remains the only transaction.
TEST_F(WalletTest, AnAccountRefusesMoneyOfAnotherCurrency) {
    wallet->Add(GoldOf(10), "quest");
    auto account = wallet->GetAccount(Gold::Instance());
    try {
        account->Add(GemsOf(5), "cheat");
        FAIL() << "gems into a gold account";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Can not operate with currency of type Gems. Account currency type: Gold");
    }
    EXPECT_THROW(account->Spend(GemsOf(5), "cheat"), std::invalid_argument);
    EXPECT_EQ(account->Amount(), 10);
    EXPECT_EQ(transactions.size(), 1u);
}

// The two counts are running totals of save requests, not requests per step: AlwaysSave gives 1
// after the credit and 2 after the spend.
struct SaveLogicCase {
    const char* name;
    WalletSaveLogic logic;
    int afterCredit;
    int afterSpend;
};

// The trailing underscore keeps the class apart from the enum WalletSaveLogic. Start is left to
// the test body.
class WalletSaveLogic_ : public ::testing::TestWithParam<SaveLogicCase>, public Testing::WalletFixture {};

TEST_P(WalletSaveLogic_, SchedulesSavesAfterTheChangesItNames) {
    Start();
    // A new wallet asks for no saves until a logic is set.
    EXPECT_EQ(wallet->SaveLogic(), WalletSaveLogic::DoNotSave);
    wallet->SetSaveLogic(GetParam().logic);
    wallet->Add(GoldOf(10), "quest");
    EXPECT_EQ(scheduler->requests, GetParam().afterCredit);
    // Leaves 10 - 4 = 6, so the spend of 100 that follows is certain to be refused.
    wallet->TrySpend(GoldOf(4), "shop");
    EXPECT_EQ(scheduler->requests, GetParam().afterSpend);
    // A refused spend changes nothing and asks for nothing.
    wallet->TrySpend(GoldOf(100), "shop");
    EXPECT_EQ(scheduler->requests, GetParam().afterSpend);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalletSaveLogic_,
                         ::testing::Values(SaveLogicCase{"DoNotSave", WalletSaveLogic::DoNotSave, 0, 0},
                                           SaveLogicCase{"SaveOnlyAfterSpent", WalletSaveLogic::SaveOnlyAfterSpent, 0, 1},
                                           SaveLogicCase{"AlwaysSave", WalletSaveLogic::AlwaysSave, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Gems comes first because its account was opened first, although Gold was registered earlier. The
// spend of 4 changes Gold's record to 6 held and 4 spent without moving it.
TEST_F(WalletTest, TheRecordListsTheAccountsInTheOrderTheyWereOpened) {
    wallet->Add(GemsOf(3), "a");
    wallet->Add(GoldOf(10), "b");
    wallet->TrySpend(GoldOf(4), "c");
    const auto save = walletImpl->Serialize();
    ASSERT_EQ(save->accounts.size(), 2u);
    EXPECT_EQ(save->accounts[0].currency, "Gems");
    EXPECT_EQ(save->accounts[1].currency, "Gold");
    EXPECT_EQ(save->accounts[1].amount, 6);
    EXPECT_EQ(save->accounts[1].spent, 4);

    Vorn::Saves::SaveDocument json = *save;
    // Compares the exact text, so the order of the keys and the amounts written as floating-point
    // numbers are part of the saved format.
    EXPECT_EQ(json.dump(), R"({"accounts":[{"currency":"Gems","amount":3.0,"spent":0.0},{"currency":"Gold","amount":6.0,"spent":4.0}]})");
    WalletSave back;
    // Reads the document back into a fresh record to show that nothing is lost on the round trip.
    json.get_to(back);
    EXPECT_EQ(back.accounts.size(), 2u);
    EXPECT_EQ(back.accounts[1].spent, 4);
}

TEST_F(WalletTest, RestoringReplacesEveryAccountAndALaterRecordOfACurrencyWins) {
    // This account is not in the record below, so it must be gone after the restore.
    wallet->Add(GemsOf(99), "old");
    WalletSave save;
    // Gold appears twice on purpose: the later 8 and 2 replace the earlier 5 and 1 and are not
    // added to them. Gold still counts as one account and keeps its first place.
    save.accounts = {{"Gold", 5, 1}, {"Unknown", 7, 0}, {"Gold", 8, 2}};
    walletImpl->Deserialize(save, {});
    EXPECT_EQ(wallet->GetAccount(Gems::Instance()), nullptr);
    EXPECT_EQ(wallet->GetAmountOf(Gold::Instance()), 8);
    EXPECT_EQ(wallet->GetAccount(Gold::Instance())->Spent(), 2);
    EXPECT_EQ(wallet->GetAmountOf(UnknownCurrency::Instance()), 7);
    const auto written = walletImpl->Serialize();
    ASSERT_EQ(written->accounts.size(), 2u);
    EXPECT_EQ(written->accounts[0].currency, "Gold");
    // Restored accounts announce their changes like any other.
    wallet->Add(GoldOf(1), "after");
    // The restored 8 plus 1, which shows that the transaction reports the balance of the restored
    // account.
    EXPECT_EQ(transactions.back().Value, 9);
}

TEST_F(WalletTest, AnUnknownCurrencyStopsTheRestoreAtItsRecord) {
    WalletSave save;
    // Records are applied one by one. Gold is restored, Silver throws, and Gems after it is never
    // reached; what was already applied is not rolled back.
    save.accounts = {{"Gold", 5, 0}, {"Silver", 1, 0}, {"Gems", 2, 0}};
    try {
        walletImpl->Deserialize(save, {});
        FAIL() << "Silver is not registered";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()),
                  "No such currency found. Try these: \"Unknown\", \"Gold\", \"Gems\", or add new currency using Register method.");
    }
    EXPECT_EQ(wallet->GetAmountOf(Gold::Instance()), 5);
    EXPECT_EQ(wallet->GetAccount(Gems::Instance()), nullptr);
}

TEST(WalletFirstStart, TheConfiguredDefaultsOpenTheAccountsInTheirOrder) {
    Testing::WalletFixture fixture;
    // Filled the way the configuration module fills it: the declared property's key and parse.
    const auto& property = fixture.config->ClassInfo().Properties().at(0);
    EXPECT_EQ(property.Declaration()->Key, "wallet_defaults");
    // Unknown is written before Gems and the accounts must open in that order, so the parse has to
    // keep the order of the text and not sort the names.
    property.ParseAndSetter()(Vorn::Configs::Parser(), *fixture.config, R"({"currencies": {"Unknown": 100, "Gems": 3}})");
    fixture.Start();

    // Opens the accounts from the defaults, so these must be set by now; walletImpl exists only
    // after Start.
    fixture.walletImpl->PrepareInitial();
    auto unknown = fixture.wallet->GetAccount(UnknownCurrency::Instance());
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->Amount(), 100);
    // A default counts as money received, so nothing is marked as spent.
    EXPECT_EQ(unknown->Spent(), 0);
    const auto save = fixture.walletImpl->Serialize();
    ASSERT_EQ(save->accounts.size(), 2u);
    EXPECT_EQ(save->accounts[0].currency, "Unknown");
    EXPECT_EQ(save->accounts[1].currency, "Gems");
    // The wallet registered itself for the saver.
    EXPECT_EQ(fixture.registry->Saveables().size(), 1u);
}

// With the configuration left untouched, the first start has nothing to credit and must still
// succeed, giving an empty record.
TEST(WalletFirstStart, NoDefaultsOpenNoAccount) {
    Testing::WalletFixture fixture;
    fixture.Start();
    fixture.walletImpl->PrepareInitial();
    EXPECT_TRUE(fixture.walletImpl->Serialize()->accounts.empty());
}

}  // namespace
}  // namespace Vorn::Wallet
