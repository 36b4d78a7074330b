// The player's money: one account per currency.
#pragma once

#include <memory>
#include <string>

#include "src/wallet/Account.h"
#include "src/wallet/Amount.h"
#include "src/wallet/CurrencyType.h"
#include "src/wallet/Money.h"
#include "src/wallet/WalletSave.h"

namespace Vorn::Wallet {

class IWallet {
public:
    virtual ~IWallet() = default;

    virtual WalletSaveLogic SaveLogic() const = 0;
    virtual void SetSaveLogic(WalletSaveLogic logic) = 0;

    // The balance, 0 for a currency without an account (no account is made).
    virtual Amount GetAmountOf(const ICurrencyType& currency) const = 0;
    // The account, or null.
    virtual std::shared_ptr<Account> GetAccount(const ICurrencyType& currency) const = 0;
    // Credits the money's account (made empty first when there is none).
    virtual void Add(const Money& money, const std::string& info) = 0;
    // The balance of the money's currency is at least its amount.
    virtual bool CanSpend(const Money& money) const = 0;
    // Debits when the balance suffices. An account is made for the currency even when it then
    // does not.
    virtual bool TrySpend(const Money& money, const std::string& info) = 0;
};

}  // namespace Vorn::Wallet
