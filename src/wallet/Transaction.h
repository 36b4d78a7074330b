// Transactions and the signal that announces every completed one.
#pragma once

#include <cstdint>
#include <string>

#include "src/wallet/Amount.h"
#include "src/wallet/CurrencyType.h"

namespace Vorn::Wallet {

enum class TransactionType : std::int32_t { Received = 0, Spend = 1 };

// Who made the change, its kind, and the signed change: positive when received, negative when
// spent. Read-only.
struct Transaction {
    std::string Info;
    TransactionType Type = TransactionType::Received;
    Vorn::Wallet::Amount Amount;
};

// Fired on the signal bus after every change of an account. `Type` is the account's currency
// (a single instance, alive until the program ends), `Value` the balance and `TotalSpent` the
// total spent after the change.
struct TransactionCompleted {
    const ICurrencyType* Type = nullptr;
    Vorn::Wallet::Amount Value;
    Vorn::Wallet::Amount TotalSpent;
    Vorn::Wallet::Transaction Transaction;
};

}  // namespace Vorn::Wallet
