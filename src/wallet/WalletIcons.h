// The wallet's icon set: one picture per currency.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "src/ui/Icons.h"
#include "src/wallet/CurrencyType.h"

namespace Vorn::Wallet {

// Asset "Ui/Icons/WalletIcons": {"icons": [{"type": "<currency name>", "icon": "<sprite path>"}]}.
class WalletIcons : public Vorn::Ui::IconSet {
public:
    struct TypedIcon {
        std::string type;
        Eng::SpritePtr icon;  // null when no picture stands behind the path
    };
    std::vector<TypedIcon> icons;

    void Read(const nlohmann::json& json) override;
    // The icon of the first entry of the currency's name; throws std::out_of_range when there
    // is none.
    Eng::SpritePtr IconByType(const ICurrencyType& currency) const;
};

}  // namespace Vorn::Wallet
