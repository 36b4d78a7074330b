// Colouring a price by the wallet's balance.
#include "src/wallet/PriceIndicator.h"

#include "engine/core/GameObject.h"

namespace Vorn::Wallet {

void PriceIndicator::Start() {
    for (const auto& component : gameObject().components()) {
        // The first match in component order wins. The cast pointer can't tell when its object
        // dies, so a Ref to the same component is kept beside it.
        if (auto* price = dynamic_cast<const IHasPrice*>(component.get())) {
            price_ = price;
            priceComponent_ = component.get();
            break;
        }
    }
}

void PriceIndicator::Update() {
    Eng::Text* label = text.Get();
    if (!label || !price_ || !priceComponent_.IsAlive() || !wallet_) return;
    // Read anew each frame, and once, so colour and text agree on one price.
    const Money price = price_->Price();
    label->SetColor(wallet_->CanSpend(price) ? kAffordable : kTooDear);
    label->SetText(price.Amount().ToString() + "$");
}

}  // namespace Vorn::Wallet
