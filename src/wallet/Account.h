// One currency's account: its balance and everything ever spent.
#pragma once

#include <memory>
#include <string>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/wallet/Amount.h"
#include "src/wallet/CurrencyType.h"
#include "src/wallet/Money.h"
#include "src/wallet/Transaction.h"
#include "src/wallet/WalletSave.h"

namespace Vorn::Wallet {

// Made by the account factory, which injects the signal bus. Every change fires
// TransactionCompleted. Main thread.
class Account {
public:
    Account(const ICurrencyType& currency, Vorn::Wallet::Amount amount, Vorn::Wallet::Amount spent)
        : currency_(&currency), amount_(amount), spent_(spent) {}

    void Inject(Eng::Injector& injector);

    const ICurrencyType& Currency() const { return *currency_; }
    Vorn::Wallet::Amount Amount() const { return amount_; }
    Vorn::Wallet::Amount Spent() const { return spent_; }

    // The amount is at most the balance.
    bool CanSpent(Vorn::Wallet::Amount amount) const;
    // Both check the money's currency first (std::invalid_argument "Can not operate with
    // currency of type X. Account currency type: Y", nothing changed), then change the balance
    // and fire. NOTE: Spend does not check the balance; IWallet::TrySpend does.
    void Add(const Money& money, const std::string& info);
    void Spend(const Money& money, const std::string& info);

    AccountSave ToSave() const;

private:
    void CheckCurrency(const Money& money) const;
    void Fire(const Transaction& transaction);

    const ICurrencyType* currency_;
    Vorn::Wallet::Amount amount_;
    Vorn::Wallet::Amount spent_;
    std::shared_ptr<Eng::SignalBus> bus_;
};

}  // namespace Vorn::Wallet
