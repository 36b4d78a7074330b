// The wallet: the accounts, their save record and when a change asks for a save.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/di/Container.h"
#include "src/saves/SaveableComponent.h"
#include "src/wallet/IAccountFactory.h"
#include "src/wallet/IWallet.h"
#include "src/wallet/MoneyFactory.h"
#include "src/wallet/Transaction.h"
#include "src/wallet/WalletConfig.h"
#include "src/wallet/WalletSave.h"

namespace Vorn::Wallet {

// A saveable with the record WalletSave ("Wallet"). The accounts keep the order they were
// made in; the record lists them in that order.
//
// Restoring a record replaces every account: one per account record, its currency looked up by
// name (a later record of the same currency replaces the earlier one); an unknown name stops
// the restore at that record with MoneyFactory's not-found error. A first start (no record)
// restores a record made from the configured defaults: one account per entry of
// "wallet_defaults" currencies, in their order, with the entry as balance and nothing spent.
//
// After a change, the save logic decides: AlwaysSave schedules a save, SaveOnlyAfterSpent
// after a spend only, DoNotSave (the start value) never. Main thread.
class Wallet : public IWallet, public Vorn::Saves::SaveableComponent<WalletSave> {
public:
    explicit Wallet(Eng::Injector& injector);

    WalletSaveLogic SaveLogic() const override { return saveLogic_; }
    void SetSaveLogic(WalletSaveLogic logic) override { saveLogic_ = logic; }

    Vorn::Wallet::Amount GetAmountOf(const ICurrencyType& currency) const override;
    std::shared_ptr<Account> GetAccount(const ICurrencyType& currency) const override;
    void Add(const Money& money, const std::string& info) override;
    bool CanSpend(const Money& money) const override;
    bool TrySpend(const Money& money, const std::string& info) override;

    std::shared_ptr<WalletSave> Serialize() override;
    void Deserialize(const WalletSave& save, Eng::UtcTime lastSaveTime) override;
    std::shared_ptr<WalletSave> PrepareInitialSave() override;

private:
    Account& AccountOf(const ICurrencyType& currency);
    void SaveCheck(TransactionType type);

    std::shared_ptr<IAccountFactory> accountFactory_;
    std::shared_ptr<WalletConfig> config_;
    std::shared_ptr<MoneyFactory> moneyFactory_;
    std::vector<std::pair<const ICurrencyType*, std::shared_ptr<Account>>> accounts_;
    WalletSaveLogic saveLogic_ = WalletSaveLogic::DoNotSave;
};

}  // namespace Vorn::Wallet
