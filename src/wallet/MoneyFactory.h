// The registry of currencies, and the process-wide slot that lets any code make money.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "src/wallet/Amount.h"
#include "src/wallet/CurrencyType.h"
#include "src/wallet/Money.h"

namespace Vorn::Wallet {

// Two maps: currency class to its single instance, and currency name to it, both in
// registration order. Registering a class again replaces its entry (and its name's); a name
// already taken by another class is taken over by the newer one. Main thread.
class MoneyFactory {
public:
    template <class T>
    void Register() {
        Register(typeid(T), T::Instance());
    }
    // Registers `currency` under its dynamic class and its name.
    void Register(const ICurrencyType& currency) { Register(typeid(currency), currency); }

    // The registered currency of that name. Throws std::out_of_range "No such currency found.
    // Try these: "A", "B", or add new currency using Register method." naming every
    // registered currency.
    const ICurrencyType& TypeOf(const std::string& name) const;
    // Checks that `currency` is the registered single instance of its class: an unregistered
    // class throws std::out_of_range, another instance std::invalid_argument "You should only
    // use the reference to ICurrencyType provided by SingleInstance property.".
    Money Create(const ICurrencyType& currency, Amount amount) const;

    // The name map, in registration order.
    const std::vector<std::pair<std::string, const ICurrencyType*>>& NamedTypes() const { return byName_; }

private:
    void Register(std::type_index type, const ICurrencyType& currency);

    std::vector<std::pair<std::type_index, const ICurrencyType*>> byClass_;
    std::vector<std::pair<std::string, const ICurrencyType*>> byName_;
};

// The slot holding the wallet module's factory, so that Money can be made anywhere.
class MoneyExt {
public:
    // The factory in the slot, or null before the wallet module was installed.
    static std::shared_ptr<MoneyFactory> Factory();
    static void SetFactory(std::shared_ptr<MoneyFactory> factory);
    // Create on the slot's factory; throws std::logic_error when the slot is empty.
    static Money Of(Amount amount, const ICurrencyType& currency);
};

}  // namespace Vorn::Wallet
