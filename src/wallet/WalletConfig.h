// The wallet's configuration: the starting balances of a first start.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "src/configs/ConfigClass.h"
#include "src/configs/JsonCodec.h"

namespace Vorn::Wallet {

// Currency name to a starting balance, in the order the configuration text lists them (a name
// listed twice keeps its first place and its last value).
struct CurrencyAmounts {
    std::vector<std::pair<std::string, std::int32_t>> entries;
};

// The value of "wallet_defaults": {"currencies": {"<currency name>": <balance>, ...}}.
struct WalletDefaults {
    CurrencyAmounts currencies;
};

// Auto-configurable; bound and filled by the configuration module. Main thread.
class WalletConfig : public Vorn::Configs::Configurable {
public:
    const WalletDefaults& Defaults() const { return defaults_; }
    void SetDefaults(WalletDefaults value) { defaults_ = std::move(value); }

    const Vorn::Configs::ConfigClassInfo& ClassInfo() const override;

private:
    WalletDefaults defaults_;
};

}  // namespace Vorn::Wallet

namespace Vorn::Configs {

template <>
struct JsonCodec<Vorn::Wallet::CurrencyAmounts> {
    static std::string TypeName() { return "Dictionary<String, Int32>"; }
    static void Read(const Json& json, Vorn::Wallet::CurrencyAmounts& target, const std::string& path);
    static Json Write(const Vorn::Wallet::CurrencyAmounts& value);
};

template <>
struct JsonRecord<Vorn::Wallet::WalletDefaults> {
    static const JsonRecordDescription<Vorn::Wallet::WalletDefaults>& Description();
};

}  // namespace Vorn::Configs
