// Making accounts with their collaborators.
#pragma once

#include <cstdint>
#include <memory>

#include "src/wallet/Account.h"
#include "src/wallet/CurrencyType.h"
#include "src/wallet/WalletSave.h"

namespace Vorn::Wallet {

class IAccountFactory {
public:
    virtual ~IAccountFactory() = default;
    // The account of a saved record: its currency looked up by name in the MoneyFactory (an
    // unknown name throws MoneyFactory::TypeOf's std::out_of_range), its balance and spent.
    virtual std::shared_ptr<Account> Create(const AccountSave& record) = 0;
    // A new account of `currency` with `amount` and nothing spent.
    virtual std::shared_ptr<Account> Create(const ICurrencyType& currency, std::int32_t amount) = 0;
};

}  // namespace Vorn::Wallet
