// The wallet debug section's balance label of one currency.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Text.h"
#include "src/wallet/CurrencyType.h"
#include "src/wallet/IWallet.h"
#include "src/wallet/Transaction.h"

namespace Halvren::Wallet::Debug {

// Shows "<currency name> : <balance>" (the balance's text form), refreshed on every
// TransactionCompleted of its currency; it unsubscribes when destroyed. Main thread.
class DebugCurrencyIndicator : public Eng::Component, public Eng::IInjectable {
public:
    Eng::Ref<Eng::Text> text;

    void Inject(Eng::Injector& injector) override;
    void SetCurrency(const Vorn::Wallet::ICurrencyType& currency);

private:
    void Show(Vorn::Wallet::Amount balance);

    std::shared_ptr<Eng::SignalBus> bus_;
    std::shared_ptr<Vorn::Wallet::IWallet> wallet_;
    Eng::ScopedSignalSubscription subscription_;
    const Vorn::Wallet::ICurrencyType* currency_ = nullptr;
};

}  // namespace Halvren::Wallet::Debug
