// The backpack bound by the wallet module.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/di/Container.h"
#include "engine/input/ListenerList.h"
#include "src/wallet/IBackpack.h"
#include "src/wallet/IWallet.h"

namespace Vorn::Wallet {

// Lives as long as the application and is never saved. Listeners are called in the order
// they were added, over the list as it was when the change began. Main thread.
class Backpack : public IBackpack {
public:
    static constexpr const char* TransactionInfo = "Backpack";

    explicit Backpack(Eng::Injector& injector) : wallet_(injector.Resolve<IWallet>()) {}
    explicit Backpack(std::shared_ptr<IWallet> wallet) : wallet_(std::move(wallet)) {}

    ListenerId AddOnUpdate(UpdateListener listener) override { return onUpdate_.Add(std::move(listener)); }
    bool RemoveOnUpdate(ListenerId id) override { return onUpdate_.Remove(id); }

    void Add(const Money& money) override;
    Vorn::Wallet::Amount GetAmountOf(const ICurrencyType& currency) override;
    bool HasAmountOf(const Money& money) override;
    bool TrySpend(const Money& money) override;
    std::vector<Money> GetContent() const override;
    std::vector<Money> Refresh(bool applyContents) override;

private:
    Vorn::Wallet::Amount& Held(const ICurrencyType& currency);

    std::shared_ptr<IWallet> wallet_;
    std::vector<std::pair<const ICurrencyType*, Vorn::Wallet::Amount>> content_;
    Eng::Input::ListenerList<const Money&> onUpdate_;
};

}  // namespace Vorn::Wallet
