// Crediting and debiting one account.
#include "src/wallet/Account.h"

#include <stdexcept>

#include "src/wallet/Transaction.h"

namespace Vorn::Wallet {

void Account::Inject(Eng::Injector& injector) { bus_ = injector.Resolve<Eng::SignalBus>(); }

// Spending the whole balance is allowed: with a balance of 50, 50 passes and 51 does not.
bool Account::CanSpent(Vorn::Wallet::Amount amount) const { return amount <= amount_; }

void Account::CheckCurrency(const Money& money) const {
    // Currencies are compared by address, not by name, so the money must refer to the very object
    // this account was made with.
    if (&money.Type() != currency_)
        throw std::invalid_argument("Can not operate with currency of type " + money.Type().Name() +
                                    ". Account currency type: " + currency_->Name());
}

void Account::Add(const Money& money, const std::string& info) {
    CheckCurrency(money);
    amount_ = amount_ + money.Amount();
    Fire({info, TransactionType::Received, money.Amount()});
}

void Account::Spend(const Money& money, const std::string& info) {
    CheckCurrency(money);
    // With balance 100 and spent 20, spending 30 leaves balance 70 and spent 50, and the
    // transaction carries -30.
    amount_ = amount_ - money.Amount();
    spent_ = spent_ + money.Amount();
    Fire({info, TransactionType::Spend, -money.Amount()});
}

void Account::Fire(const Transaction& transaction) {
    // Callers update the totals first, so listeners receive the new values. Without a bus the
    // change still stands, unannounced.
    if (bus_) bus_->Fire(TransactionCompleted{currency_, amount_, spent_, transaction});
}

AccountSave Account::ToSave() const { return {currency_->Name(), amount_.value(), spent_.value()}; }

}  // namespace Vorn::Wallet
