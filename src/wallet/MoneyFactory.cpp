// Registering currencies, looking them up and making money.
#include "src/wallet/MoneyFactory.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace Vorn::Wallet {

// Keeps both lists in step. A class has one entry in byClass_, and a name one in byName_.
void MoneyFactory::Register(std::type_index type, const ICurrencyType& currency) {
    const std::string& name = currency.Name();
    auto sameClass = std::find_if(byClass_.begin(), byClass_.end(), [&](const auto& e) { return e.first == type; });
    if (sameClass != byClass_.end()) {
        // The class's earlier instance leaves the name map too.
        const ICurrencyType* old = sameClass->second;
        // Must come before the name search, or a new instance with another name would leave the
        // old name pointing at the replaced one. Registering the same instance again also passes
        // here: after A and B, registering A once more gives the names B, A, while byClass_ keeps
        // its order.
        std::erase_if(byName_, [&](const auto& e) { return e.second == old; });
        sameClass->second = &currency;
    } else {
        byClass_.emplace_back(type, &currency);
    }
    auto sameName = std::find_if(byName_.begin(), byName_.end(), [&](const auto& e) { return e.first == name; });
    if (sameName != byName_.end()) {
        // The name's former owner stays in byClass_, so Create still accepts it although TypeOf no
        // longer finds it.
        sameName->second = &currency;
    } else {
        byName_.emplace_back(name, &currency);
    }
}

const ICurrencyType& MoneyFactory::TypeOf(const std::string& name) const {
    for (const auto& [registered, currency] : byName_)
        if (registered == name) return *currency;
    std::string message = "No such currency found. Try these: ";
    // Only the first name goes without a leading comma: Gold and Gem give "Gold", "Gem".
    for (std::size_t i = 0; i < byName_.size(); ++i) message += (i ? ", \"" : "\"") + byName_[i].first + "\"";
    message += ", or add new currency using Register method.";
    throw std::out_of_range(message);
}

Money MoneyFactory::Create(const ICurrencyType& currency, Amount amount) const {
    // typeid on a reference to a polymorphic object yields its dynamic class, the same key that
    // Register stored.
    const std::type_index type(typeid(currency));
    auto it = std::find_if(byClass_.begin(), byClass_.end(), [&](const auto& e) { return e.first == type; });
    if (it == byClass_.end())
        throw std::out_of_range("The given key '" + currency.Name() + "' was not present in the dictionary.");
    // Wallet and backpack find their entries by address, so money of a second instance would land
    // in an entry of its own.
    if (it->second != &currency)
        throw std::invalid_argument("You should only use the reference to ICurrencyType provided by SingleInstance property.");
    return Money(amount, currency);
}

namespace {

std::mutex& SlotMutex() {
    static std::mutex mutex;
    return mutex;
}
// A function-local static is built on first use, so the slot works whatever the initialization
// order of other sources.
std::shared_ptr<MoneyFactory>& Slot() {
    static std::shared_ptr<MoneyFactory> slot;
    return slot;
}

}  // namespace

// The copy is made under the lock and keeps the factory alive for the caller even if SetFactory
// replaces it meanwhile. The mutex guards the slot, not the factory's lists.
std::shared_ptr<MoneyFactory> MoneyExt::Factory() {
    std::lock_guard lock(SlotMutex());
    return Slot();
}

void MoneyExt::SetFactory(std::shared_ptr<MoneyFactory> factory) {
    std::lock_guard lock(SlotMutex());
    Slot() = std::move(factory);
}

Money MoneyExt::Of(Amount amount, const ICurrencyType& currency) {
    auto factory = Factory();
    if (!factory) throw std::logic_error("No money factory: the wallet module is not installed");
    return factory->Create(currency, amount);
}

}  // namespace Vorn::Wallet
