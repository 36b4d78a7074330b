// Making accounts through the container.
#include "src/wallet/StrangeAccountFactory.h"

#include "src/wallet/MoneyFactory.h"

namespace Vorn::Wallet {

std::shared_ptr<Account> StrangeAccountFactory::Create(const AccountSave& record) {
    // Looked up before anything is built, so an unknown name throws with no account made.
    const ICurrencyType& currency = container_.Resolve<MoneyFactory>()->TypeOf(record.currency);
    auto account = std::make_shared<Account>(currency, record.amount, record.spent);
    // The constructor gets only the currency and the numbers; injection follows before the account
    // is handed out.
    container_.Inject(*account);
    return account;
}

std::shared_ptr<Account> StrangeAccountFactory::Create(const ICurrencyType& currency, std::int32_t amount) {
    auto account = std::make_shared<Account>(currency, amount, 0);
    container_.Inject(*account);
    return account;
}

}  // namespace Vorn::Wallet
