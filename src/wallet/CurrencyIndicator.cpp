// Showing and counting a currency's balance.
#include "src/wallet/CurrencyIndicator.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace Vorn::Wallet {

void CurrencyIndicator::Inject(Eng::Injector& injector) {
    gameStarted_ = injector.Resolve<Halvren::Flow::GameStartedAwaiter>();
    bus_ = injector.Resolve<Eng::SignalBus>();
    moneyFactory_ = injector.Resolve<MoneyFactory>();
    wallet_ = injector.Resolve<IWallet>();
}

void CurrencyIndicator::Start() {
    if (!gameStarted_) return;
    // NOTE: the waiter may run the action after this view died; the Ref notices.
    Eng::Ref<CurrencyIndicator> self(this);
    gameStarted_->ExecuteAfterGameStarted([self] {
        if (CurrencyIndicator* view = self.Get()) view->Begin();
    });
}

void CurrencyIndicator::Begin() {
    try {
        currency_ = &moneyFactory_->TypeOf(currencyName);
    } catch (const std::exception& error) {
        Eng::Log::Exception(error);
        return;
    }
    Eng::Ref<CurrencyIndicator> self(this);
    subscription_ = bus_->SubscribeScoped<TransactionCompleted>([self](const TransactionCompleted& t) {
        if (CurrencyIndicator* view = self.Get()) view->OnTransaction(t);
    });
    const auto account = wallet_->GetAccount(*currency_);
    OnTransaction({currency_, wallet_->GetAmountOf(*currency_), account ? account->Spent() : Amount(0),
                   Transaction{"", TransactionType::Received, 0}});
}

void CurrencyIndicator::Write(double value) {
    if (Eng::Text* text = counter.Get()) text->SetText(Amount(value).ToString());
}

void CurrencyIndicator::OnTransaction(const TransactionCompleted& transaction) {
    if (transaction.Type != currency_) return;
    Eng::Tweens::Kill(gameObject());
    const double target = transaction.Value.value();
    Eng::Ref<CurrencyIndicator> self(this);
    // NOTE: the count starts from the value shown now, given explicitly: a start value read
    // when the tween first updates would already be the new balance stored below, and the
    // label would jump instead of counting.
    Eng::Tweens::To([self] { return self.IsAlive() ? static_cast<float>(self->shownValue_) : 0.0f; },
                    [self](float v) {
                        if (CurrencyIndicator* view = self.Get()) {
                            view->shownValue_ = v;
                            view->Write(v);
                        }
                    },
                    static_cast<float>(target), kCountSeconds)
        .From(static_cast<float>(shownValue_))
        .SetEase(Eng::Ease::OutCubic)
        .SetTarget(*this)
        .OnComplete([self, target] {
            if (CurrencyIndicator* view = self.Get()) view->Write(target);
        });
    shownValue_ = target;
}

}  // namespace Vorn::Wallet
