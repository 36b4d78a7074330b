// How an ad show ended.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/EnumNames.h"

namespace Halvren::Core::Advertising {

// Only Watched means that the user earned a reward. NotTimeForAd and OnCooldown belong to the
// vocabulary and are produced by nothing here: callers learn about capping through the
// availability checks.
enum class AdWatchResult : std::int32_t {
    Watched = 0,
    Closed = 1,
    NotAvailable = 2,
    Disabled = 3,
    NotTimeForAd = 4,
    OnCooldown = 5,
};

}  // namespace Halvren::Core::Advertising

template <>
struct Eng::EnumNames<Halvren::Core::Advertising::AdWatchResult> {
    using R = Halvren::Core::Advertising::AdWatchResult;
    static constexpr std::pair<R, std::string_view> kNames[] = {
        {R::Watched, "Watched"},           {R::Closed, "Closed"},
        {R::NotAvailable, "NotAvailable"}, {R::Disabled, "Disabled"},
        {R::NotTimeForAd, "NotTimeForAd"}, {R::OnCooldown, "OnCooldown"},
    };
};
