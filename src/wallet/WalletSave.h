// The wallet's save record "Wallet" and when the wallet asks for a save.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/saves/ISaveComponent.h"
#include "src/saves/SaveDocument.h"

namespace Vorn::Wallet {

enum class WalletSaveLogic : std::int32_t {
    // Nothing is scheduled; the wallet is written whenever the save system writes everything.
    DoNotSave = 0,
    // A save is scheduled after every spend.
    SaveOnlyAfterSpent = 1,
    // A save is scheduled after every change.
    AlwaysSave = 2,
};

// One account: its currency's name, its balance and its total spent.
struct AccountSave {
    std::string currency;
    double amount = 0.0;
    double spent = 0.0;
};

// {"accounts": [{"currency": ..., "amount": ..., "spent": ...}, ...]}. Reading takes what is
// there: a missing member keeps its default; a member of the wrong kind fails the reading.
struct WalletSave : Vorn::Saves::ISaveComponent {
    std::vector<AccountSave> accounts;
};

void to_json(Vorn::Saves::SaveDocument& json, const AccountSave& account);
void from_json(const Vorn::Saves::SaveDocument& json, AccountSave& account);
void to_json(Vorn::Saves::SaveDocument& json, const WalletSave& save);
void from_json(const Vorn::Saves::SaveDocument& json, WalletSave& save);

}  // namespace Vorn::Wallet
