// Reading the wallet's icon set and finding a currency's icon.
#include "src/wallet/WalletIcons.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace Vorn::Wallet {

// Loads a list of named sprites from JSON and finds one by comparing the stored name with the
// currency's Name(). An entry whose sprite is absent still goes into the list, so its lookup
// returns null, while a name with no entry throws.
void WalletIcons::Read(const nlohmann::json& json) {
    icons.clear();
    auto list = json.find("icons");
    if (list == json.end() || list->is_null()) return;
    if (!list->is_array()) throw std::runtime_error("icons must be a list");
    for (const auto& entry : *list) {
        TypedIcon icon;
        // A missing "type" throws here; the entries read before it stay in the list.
        icon.type = entry.at("type").get<std::string>();
        if (auto path = entry.find("icon"); path != entry.end() && !path->is_null()) {
            icon.icon = Eng::Sprite::FromResource(path->get<std::string>());
            if (!icon.icon) Eng::Log::Warning("WalletIcons: no sprite at " + path->get<std::string>());
        }
        icons.push_back(std::move(icon));
    }
}

Eng::SpritePtr WalletIcons::IconByType(const ICurrencyType& currency) const {
    for (const TypedIcon& icon : icons)
        if (icon.type == currency.Name()) return icon.icon;
    throw std::out_of_range("Sequence contains no matching element: no icon for currency " + currency.Name());
}

}  // namespace Vorn::Wallet
