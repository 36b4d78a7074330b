// One currency's row in the wallet debug section: an amount to add or take away.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/InputField.h"
#include "src/wallet/CurrencyType.h"
#include "src/wallet/IWallet.h"
#include "src/wallet/debug/DebugCurrencyIndicator.h"

namespace Halvren::Wallet::Debug {

// The amount is kept in the stored preferences under "DebugCurrency" + the currency's name
// (5000 until changed). Ending an edit of the field reads the text as a whole number, raised
// to at least 0 (a text that is no number keeps the amount), stores it and writes it back. Add
// credits the wallet with the amount and Retrieve tries to spend it, both with the preference
// key as the transaction's info. Main thread.
class CurrencyDebugLine : public Eng::Component, public Eng::IInjectable {
public:
    static constexpr std::int32_t StartDefaultValue = 5000;
    static constexpr const char* KeyPrefix = "DebugCurrency";

    Eng::Ref<Eng::InputField> input;
    Eng::Ref<DebugCurrencyIndicator> indicator;

    void Inject(Eng::Injector& injector) override { wallet_ = injector.Resolve<Vorn::Wallet::IWallet>(); }
    void Init(const Vorn::Wallet::ICurrencyType& currency);
    void OnDestroy() override;

    void Add();
    void Retrieve();

    std::int32_t amount() const { return amount_; }
    std::string key() const;

private:
    void OnEndEdit(const std::string& text);

    std::shared_ptr<Vorn::Wallet::IWallet> wallet_;
    const Vorn::Wallet::ICurrencyType* currency_ = nullptr;
    std::int32_t amount_ = StartDefaultValue;
    Eng::ListenerId endEdit_;
};

}  // namespace Halvren::Wallet::Debug
