// The icon set with the picture shown where an icon is missing.
#pragma once

#include "engine/ui/Sprite.h"
#include "src/ui/Icons.h"

namespace Vorn::Ui {

// Asset "Ui/Icons/DefaultIcons": {"nullIcon": "<sprite resource path>"}.
class DefaultIcons : public IconSet {
public:
    Eng::SpritePtr nullIcon;

    void Read(const nlohmann::json& json) override;
};

}  // namespace Vorn::Ui
