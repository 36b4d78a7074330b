// Money held for a while (loot of a level, say) before it goes into the wallet.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "src/wallet/Amount.h"
#include "src/wallet/CurrencyType.h"
#include "src/wallet/Money.h"

namespace Vorn::Wallet {

class IBackpack {
public:
    using UpdateListener = std::function<void(const Money&)>;
    using ListenerId = std::uint64_t;

    virtual ~IBackpack() = default;

    // OnUpdate: told the new total of a currency after every change.
    virtual ListenerId AddOnUpdate(UpdateListener listener) = 0;
    virtual bool RemoveOnUpdate(ListenerId id) = 0;

    virtual void Add(const Money& money) = 0;
    // The amount held; a currency never held is entered with 0.
    virtual Amount GetAmountOf(const ICurrencyType& currency) = 0;
    // At least the money's amount is held.
    virtual bool HasAmountOf(const Money& money) = 0;
    virtual bool TrySpend(const Money& money) = 0;
    // One Money per currency held, in the order the currencies were first held.
    virtual std::vector<Money> GetContent() const = 0;
    // Empties the backpack and answers what it held; with `applyContents` each held amount is
    // credited to the wallet (info "Backpack") and its currency's listeners are told 0.
    virtual std::vector<Money> Refresh(bool applyContents) = 0;
};

}  // namespace Vorn::Wallet
