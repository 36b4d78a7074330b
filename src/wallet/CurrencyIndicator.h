// A label that shows one currency's balance and counts up or down to every new balance.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Text.h"
#include "src/core/scenes/GameStartedAwaiter.h"
#include "src/wallet/CurrencyType.h"
#include "src/wallet/IWallet.h"
#include "src/wallet/MoneyFactory.h"
#include "src/wallet/Transaction.h"

namespace Vorn::Wallet {

// Settings: `currencyName` and `counter`. Once the game has started (after the view started),
// the currency is looked up by name (an unknown name is logged with the factory's not-found
// message and the view stays blank), the view subscribes to TransactionCompleted and shows the
// balance at once. Each transaction of its currency stops the view's running tweens and counts
// the shown value to the new balance over 0.2 s (out-cubic), writing each step's text form;
// the new balance's own text is written when the count ends. It unsubscribes when destroyed.
// Main thread.
class CurrencyIndicator : public Eng::Component, public Eng::IInjectable {
public:
    static constexpr float kCountSeconds = 0.2f;

    std::string currencyName;
    Eng::Ref<Eng::Text> counter;

    void Inject(Eng::Injector& injector) override;
    void Start() override;

    // The value the label shows or counts towards.
    double shownValue() const { return shownValue_; }
    const ICurrencyType* currency() const { return currency_; }

private:
    void Begin();
    void OnTransaction(const TransactionCompleted& transaction);
    void Write(double value);

    std::shared_ptr<Halvren::Flow::GameStartedAwaiter> gameStarted_;
    std::shared_ptr<Eng::SignalBus> bus_;
    std::shared_ptr<MoneyFactory> moneyFactory_;
    std::shared_ptr<IWallet> wallet_;
    Eng::ScopedSignalSubscription subscription_;
    const ICurrencyType* currency_ = nullptr;
    double shownValue_ = 0.0;
};

}  // namespace Vorn::Wallet
