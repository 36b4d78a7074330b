// What the revive window calls back when the player declined or revived.
#pragma once

#include <functional>

#include "src/ui/IWindowOptions.h"

namespace Halvren::LevelBased {

struct ReviveWindowOptions : Vorn::Ui::IWindowOptions {
    std::function<void()> OnReject;
    std::function<void()> OnSuccess;
};

}  // namespace Halvren::LevelBased
