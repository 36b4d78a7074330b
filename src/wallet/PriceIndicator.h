// A price label coloured by whether the wallet can pay it.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/Text.h"
#include "src/wallet/IWallet.h"
#include "src/wallet/Money.h"

namespace Vorn::Wallet {

// Setting `text`. On an object with an IHasPrice component, taken when the view starts; every
// frame the label shows the price's text form followed by "$", green when the wallet can spend
// it and red otherwise. Without a price component it does nothing. Main thread.
class PriceIndicator : public Eng::Component, public Eng::IInjectable {
public:
    static constexpr Eng::Color kAffordable{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr Eng::Color kTooDear{1.0f, 0.0f, 0.0f, 1.0f};

    Eng::Ref<Eng::Text> text;

    void Inject(Eng::Injector& injector) override { wallet_ = injector.Resolve<IWallet>(); }
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<IWallet> wallet_;
    const IHasPrice* price_ = nullptr;
    Eng::Ref<Eng::Component> priceComponent_;
};

}  // namespace Vorn::Wallet
