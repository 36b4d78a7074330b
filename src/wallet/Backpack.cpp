// Holding money and pouring it into the wallet.
#include "src/wallet/Backpack.h"

#include <algorithm>

namespace Vorn::Wallet {

// Searches by the currency's address and appends a zero entry when there is none, so even a query
// or a refused spend leaves an entry that GetContent lists. The reference points into the vector:
// it holds only until another currency is appended or content_ is cleared.
Vorn::Wallet::Amount& Backpack::Held(const ICurrencyType& currency) {
    auto it = std::find_if(content_.begin(), content_.end(), [&](const auto& e) { return e.first == &currency; });
    if (it != content_.end()) return it->second;
    return content_.emplace_back(&currency, Vorn::Wallet::Amount(0)).second;
}

Vorn::Wallet::Amount Backpack::GetAmountOf(const ICurrencyType& currency) { return Held(currency); }

void Backpack::Add(const Money& money) {
    Vorn::Wallet::Amount& held = Held(money.Type());
    held = held + money.Amount();
    // Listeners get the new total, not the change: 30 held plus 20 added reports 50.
    onUpdate_(Money(held, money.Type()));
}

bool Backpack::HasAmountOf(const Money& money) { return Held(money.Type()) >= money.Amount(); }

bool Backpack::TrySpend(const Money& money) {
    if (!HasAmountOf(money)) return false;
    Vorn::Wallet::Amount& held = Held(money.Type());
    held = held - money.Amount();
    onUpdate_(Money(held, money.Type()));
    return true;
}

std::vector<Money> Backpack::GetContent() const {
    std::vector<Money> content;
    for (const auto& [currency, amount] : content_) content.emplace_back(amount, *currency);
    return content;
}

std::vector<Money> Backpack::Refresh(bool applyContents) {
    std::vector<Money> content = GetContent();
    // Emptied before the wallet and the listeners are called, so a listener that asks for the
    // amount finds 0, and what it adds is not wiped. The loop and the result use the copy.
    content_.clear();
    if (applyContents) {
        for (const Money& money : content) {
            wallet_->Add(money, TransactionInfo);
            onUpdate_(Money(0, money.Type()));
        }
    }
    return content;
}

}  // namespace Vorn::Wallet
