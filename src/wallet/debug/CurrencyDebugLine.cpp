// Adding and taking away debug money.
#include "src/wallet/debug/CurrencyDebugLine.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Preferences.h"
#include "src/wallet/MoneyFactory.h"

namespace Halvren::Wallet::Debug {

// Ties an editable amount to one currency and moves that amount into or out of the wallet. Init
// selects the currency, loads the stored amount and connects the field; later edits pass through
// OnEndEdit into the preferences. Add and Retrieve build money from the current amount, so
// injection and Init come before them.
std::string CurrencyDebugLine::key() const { return std::string(KeyPrefix) + (currency_ ? currency_->Name() : std::string()); }

void CurrencyDebugLine::Init(const Vorn::Wallet::ICurrencyType& currency) {
    currency_ = &currency;
    amount_ = std::max(0, Eng::Preferences::GetInt(key(), StartDefaultValue));
    if (Eng::InputField* field = input.Get()) {
        field->SetTextWithoutNotify(std::to_string(amount_));
        // A second Init keeps the first listener, so one edit is not handled twice.
        if (!endEdit_) {
            Eng::Ref<CurrencyDebugLine> self(this);
            endEdit_ = field->onEndEdit().AddListener([self](const std::string& text) {
                if (CurrencyDebugLine* line = self.Get()) line->OnEndEdit(text);
            });
        }
    }
    if (DebugCurrencyIndicator* label = indicator.Get()) label->SetCurrency(currency);
}

void CurrencyDebugLine::OnEndEdit(const std::string& text) {
    std::int64_t parsed = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && *begin == ' ') ++begin;
    // std::from_chars takes no leading plus, so it is skipped to let "+50" read as 50.
    if (begin < end && *begin == '+') ++begin;
    const auto [at, error] = std::from_chars(begin, end, parsed);
    if (error == std::errc() && at == end && begin != end) {
        // Clamping in 64 bits before narrowing turns 3000000000 into 2147483647 and -5 into 0.
        amount_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(parsed, 0, INT32_MAX));
        Eng::Preferences::SetInt(key(), amount_);
    }
    // Also runs after rejected text, so "12a" gives way to the kept amount.
    if (Eng::InputField* field = input.Get()) field->SetTextWithoutNotify(std::to_string(amount_));
}

void CurrencyDebugLine::Add() {
    if (!currency_) return;
    wallet_->Add(Vorn::Wallet::MoneyExt::Of(amount_, *currency_), key());
}

void CurrencyDebugLine::Retrieve() {
    if (!currency_) return;
    wallet_->TrySpend(Vorn::Wallet::MoneyExt::Of(amount_, *currency_), key());
}

void CurrencyDebugLine::OnDestroy() {
    if (Eng::InputField* field = input.Get(); field && endEdit_) field->onEndEdit().RemoveListener(endEdit_);
}

}  // namespace Halvren::Wallet::Debug
