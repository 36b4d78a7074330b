// The account factory bound by the wallet module.
#pragma once

#include "engine/di/Container.h"
#include "src/wallet/IAccountFactory.h"

namespace Vorn::Wallet {

// Injects every new account through the container it was made by (which must outlive it, as
// the application-wide container outlives its services). Main thread.
class StrangeAccountFactory : public IAccountFactory {
public:
    explicit StrangeAccountFactory(Eng::Injector& injector) : container_(injector.container()) {}

    std::shared_ptr<Account> Create(const AccountSave& record) override;
    std::shared_ptr<Account> Create(const ICurrencyType& currency, std::int32_t amount) override;

private:
    Eng::Container& container_;
};

}  // namespace Vorn::Wallet
