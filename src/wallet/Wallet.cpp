// Crediting, spending, and the wallet's save record.
#include "src/wallet/Wallet.h"

#include <algorithm>

namespace Vorn::Wallet {

Wallet::Wallet(Eng::Injector& injector)
    : SaveableComponent(injector),
      accountFactory_(injector.Resolve<IAccountFactory>()),
      config_(injector.Resolve<WalletConfig>()),
      moneyFactory_(injector.Resolve<MoneyFactory>()) {}

std::shared_ptr<Account> Wallet::GetAccount(const ICurrencyType& currency) const {
    auto it = std::find_if(accounts_.begin(), accounts_.end(), [&](const auto& e) { return e.first == &currency; });
    return it == accounts_.end() ? nullptr : it->second;
}

Vorn::Wallet::Amount Wallet::GetAmountOf(const ICurrencyType& currency) const {
    auto account = GetAccount(currency);
    return account ? account->Amount() : Vorn::Wallet::Amount(0);
}

// The reference outlives the local pointer because accounts_ shares ownership. It stays good when
// the list grows, since only the pointers move, but not past the clear in Deserialize.
Account& Wallet::AccountOf(const ICurrencyType& currency) {
    if (auto account = GetAccount(currency)) return *account;
    auto made = accountFactory_->Create(currency, 0);
    accounts_.emplace_back(&currency, made);
    return *made;
}

void Wallet::Add(const Money& money, const std::string& info) {
    AccountOf(money.Type()).Add(money, info);
    SaveCheck(TransactionType::Received);
}

// Without an account the balance counts as 0, so a price of 0 can be paid and a price of 1 can
// not. Unlike TrySpend, asking makes no account.
bool Wallet::CanSpend(const Money& money) const { return GetAmountOf(money.Type()) >= money.Amount(); }

bool Wallet::TrySpend(const Money& money, const std::string& info) {
    Account& account = AccountOf(money.Type());
    // The exact balance is enough: with 100 held, 100 is spent and 101 is refused. A refusal
    // returns before SaveCheck, so it schedules no save.
    if (money.Amount() > account.Amount()) return false;
    account.Spend(money, info);
    SaveCheck(TransactionType::Spend);
    return true;
}

// AlwaysSave schedules a save for both kinds, SaveOnlyAfterSpent for Spend alone; under any other
// logic nothing is scheduled here. Callers change the account first.
void Wallet::SaveCheck(TransactionType type) {
    if (saveLogic_ == WalletSaveLogic::AlwaysSave ||
        (saveLogic_ == WalletSaveLogic::SaveOnlyAfterSpent && type == TransactionType::Spend)) {
        ScheduleSave();
    }
}

std::shared_ptr<WalletSave> Wallet::Serialize() {
    auto save = std::make_shared<WalletSave>();
    for (const auto& [currency, account] : accounts_) save->accounts.push_back(account->ToSave());
    return save;
}

// Replaces all accounts with those of the record. It bypasses Add and TrySpend, so loading does
// not reach SaveCheck.
void Wallet::Deserialize(const WalletSave& save, Eng::UtcTime) {
    accounts_.clear();
    for (const AccountSave& record : save.accounts) {
        auto account = accountFactory_->Create(record);
        const ICurrencyType* currency = &moneyFactory_->TypeOf(record.currency);
        // When a currency occurs twice, the later record wins but keeps the earlier one's place:
        // Gold 5, Gem 1, Gold 9 loads as Gold 9, Gem 1.
        auto same = std::find_if(accounts_.begin(), accounts_.end(), [&](const auto& e) { return e.first == currency; });
        if (same != accounts_.end()) {
            same->second = std::move(account);
        } else {
            accounts_.emplace_back(currency, std::move(account));
        }
    }
}

std::shared_ptr<WalletSave> Wallet::PrepareInitialSave() {
    auto save = std::make_shared<WalletSave>();
    // Builds records only, in the order of the configured entries and with nothing spent.
    // accounts_ is untouched and the names are not looked up here.
    for (const auto& [name, amount] : config_->Defaults().currencies.entries)
        save->accounts.push_back({name, static_cast<double>(amount), 0.0});
    return save;
}

}  // namespace Vorn::Wallet
