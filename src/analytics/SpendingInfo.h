// What a purchase bought.
#pragma once

#include <string>

namespace Vorn::Analytics {

struct SpendingInfo {
    std::string ItemType;
    std::string ItemId;
};

}  // namespace Vorn::Analytics
