// Currencies: one single instance per currency class.
#pragma once

#include <string>

namespace Vorn::Wallet {

// A currency. Currencies are compared by the identity of their single instance.
class ICurrencyType {
public:
    virtual ~ICurrencyType() = default;
    virtual const std::string& Name() const = 0;
};

// The base of every concrete currency T (class Gold : public CurrencyType<Gold>): T's single
// instance is made by default construction on first use and lives until the program ends.
// NOTE: nothing stops code from constructing another T; MoneyFactory refuses money made of one.
template <class T>
class CurrencyType : public ICurrencyType {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }
};

// The one predefined currency, named "Unknown".
class UnknownCurrency : public CurrencyType<UnknownCurrency> {
public:
    const std::string& Name() const override {
        static const std::string name = "Unknown";
        return name;
    }
};

}  // namespace Vorn::Wallet
