// The wallet's section of the debug panel: one row per registered currency.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "src/wallet/MoneyFactory.h"
#include "src/wallet/debug/CurrencyDebugLine.h"

namespace Halvren::Wallet::Debug {

// When it starts: with no currency registered it removes its own object together with the
// page elements right before and after it (its header and separation line); otherwise it
// makes one CurrencyDebugLine per currency from `lineTemplate` through the container, under
// itself, and grows by the line template's height per line. Main thread.
class WalletDebug : public Eng::Component, public Eng::IInjectable {
public:
    std::string lineTemplate;

    void Inject(Eng::Injector& injector) override;
    void Start() override;

    const std::vector<Eng::Ref<CurrencyDebugLine>>& lines() const { return lines_; }

private:
    void RemoveWithNeighbours();

    Eng::ContainerRef container_;
    std::shared_ptr<Vorn::Wallet::MoneyFactory> moneyFactory_;
    std::vector<Eng::Ref<CurrencyDebugLine>> lines_;
};

}  // namespace Halvren::Wallet::Debug
