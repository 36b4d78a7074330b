// The wallet's configuration object and the JSON form of its defaults.
#include "src/wallet/WalletConfig.h"

#include <algorithm>

namespace Vorn::Wallet {

// Describes the configuration object to the configuration system and converts its currency table
// to and from JSON. The value under "wallet_defaults" follows the member description of
// WalletDefaults, whose "currencies" member goes through the codec for CurrencyAmounts. That codec
// collects the names and balances in a local list and hands it over at the end.
const Vorn::Configs::ConfigClassInfo& WalletConfig::ClassInfo() const {
    static const Vorn::Configs::ConfigClassInfo info =
        Vorn::Configs::ConfigClassBuilder<WalletConfig>("Vorn.Wallet.WalletConfig")
            .Property("Defaults", &WalletConfig::Defaults, &WalletConfig::SetDefaults,
                      Vorn::Configs::ConfigJsonPropertyAttribute("wallet_defaults"))
            .Build();
    return info;
}

}  // namespace Vorn::Wallet

namespace Vorn::Configs {

using Vorn::Wallet::CurrencyAmounts;
using Vorn::Wallet::WalletDefaults;

void JsonCodec<CurrencyAmounts>::Read(const Json& json, CurrencyAmounts& target, const std::string& path) {
    if (!json.is_object()) {
        Detail::Fail("Cannot deserialize the JSON " + Detail::JsonKindName(json) + " into type '" + TypeName() +
                         "' because the type requires a JSON object",
                     path);
    }
    CurrencyAmounts read;
    for (auto it = json.begin(); it != json.end(); ++it) {
        // A null balance adds no entry: {"a": null, "b": 5} reads as b with 5 alone, not as a with
        // 0.
        if (it.value().is_null()) continue;
        std::int32_t value = 0;
        // The joined path puts the currency's key into the error location, so a bad balance can be
        // traced to its entry.
        JsonCodec<std::int32_t>::Read(it.value(), value, Detail::JoinPath(path, it.key()));
        auto same = std::find_if(read.entries.begin(), read.entries.end(), [&](const auto& e) { return e.first == it.key(); });
        if (same != read.entries.end()) {
            same->second = value;
        } else {
            read.entries.emplace_back(it.key(), value);
        }
    }
    // Assigned last, so an entry whose reading throws leaves the target's earlier contents in
    // place.
    target = std::move(read);
}

Json JsonCodec<CurrencyAmounts>::Write(const CurrencyAmounts& value) {
    Json json = Json::object();
    for (const auto& [name, amount] : value.entries) json[name] = amount;
    return json;
}

const JsonRecordDescription<WalletDefaults>& JsonRecord<WalletDefaults>::Description() {
    static const auto description = JsonRecordDescription<WalletDefaults>("Vorn.Wallet.WalletDefaults")
                                        .Member("currencies", &WalletDefaults::currencies);
    return description;
}

}  // namespace Vorn::Configs
