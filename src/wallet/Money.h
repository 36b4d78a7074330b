// Money: an amount of one currency.
#pragma once

#include "src/wallet/Amount.h"
#include "src/wallet/CurrencyType.h"

namespace Vorn::Wallet {

// A read-only value. Made through MoneyFactory (or MoneyExt::Of), which checks the currency.
// The currency is a single instance, which lives until the program ends.
class Money {
public:
    Money(Vorn::Wallet::Amount amount, const ICurrencyType& type) : amount_(amount), type_(&type) {}

    // NOTE: the accessors' names hide the types inside the class; the types are written with
    // their namespace here.
    Vorn::Wallet::Amount Amount() const { return amount_; }
    const ICurrencyType& Type() const { return *type_; }

private:
    Vorn::Wallet::Amount amount_;
    const ICurrencyType* type_;
};

// A component that has a price (a shop item, say).
class IHasPrice {
public:
    virtual ~IHasPrice() = default;
    virtual Money Price() const = 0;
};

// Marks what holds an amount; no members.
class IHasAmount {
public:
    virtual ~IHasAmount() = default;
};

}  // namespace Vorn::Wallet
