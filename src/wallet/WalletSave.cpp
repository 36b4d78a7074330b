// The wallet's save record as JSON.
#include "src/wallet/WalletSave.h"

namespace Vorn::Wallet {

// Converts the wallet's record and its account entries between structs and JSON. The outer
// functions handle the "accounts" list, and its elements go through the account functions.
void to_json(Vorn::Saves::SaveDocument& json, const AccountSave& account) {
    json = {{"currency", account.currency}, {"amount", account.amount}, {"spent", account.spent}};
}

void from_json(const Vorn::Saves::SaveDocument& json, AccountSave& account) {
    // An absent member leaves the field as it was, so defaults result when the account passed in
    // is fresh.
    if (auto it = json.find("currency"); it != json.end()) it->get_to(account.currency);
    if (auto it = json.find("amount"); it != json.end()) it->get_to(account.amount);
    if (auto it = json.find("spent"); it != json.end()) it->get_to(account.spent);
}

void to_json(Vorn::Saves::SaveDocument& json, const WalletSave& save) {
    json = Vorn::Saves::SaveDocument::object();
    json["accounts"] = save.accounts;
}

void from_json(const Vorn::Saves::SaveDocument& json, WalletSave& save) {
    // Cleared first, so a record without "accounts" reads as empty.
    save.accounts.clear();
    if (auto it = json.find("accounts"); it != json.end()) it->get_to(save.accounts);
}

}  // namespace Vorn::Wallet
