// The balance label of the wallet debug section.
#include "src/wallet/debug/DebugCurrencyIndicator.h"

namespace Halvren::Wallet::Debug {

// Keeps a text label in step with one currency's wallet balance. SetCurrency needs the injected
// bus and wallet; it subscribes to transactions, then shows the current balance.
void DebugCurrencyIndicator::Inject(Eng::Injector& injector) {
    bus_ = injector.Resolve<Eng::SignalBus>();
    wallet_ = injector.Resolve<Vorn::Wallet::IWallet>();
}

void DebugCurrencyIndicator::SetCurrency(const Vorn::Wallet::ICurrencyType& currency) {
    // Set before subscribing and showing, since both the handler and Show read it.
    currency_ = &currency;
    Eng::Ref<DebugCurrencyIndicator> self(this);
    subscription_ = bus_->SubscribeScoped<Vorn::Wallet::TransactionCompleted>(
        [self](const Vorn::Wallet::TransactionCompleted& t) {
            DebugCurrencyIndicator* view = self.Get();
            // Compares addresses, so an equal name on another currency object does not match.
            if (view && t.Type == view->currency_) view->Show(t.Value);
        });
    Show(wallet_->GetAmountOf(currency));
}

void DebugCurrencyIndicator::Show(Vorn::Wallet::Amount balance) {
    if (Eng::Text* t = text.Get()) t->SetText(currency_->Name() + " : " + balance.ToString());
}

}  // namespace Halvren::Wallet::Debug
