// The values a fired signal record offers to the commands of its flow.
#pragma once

#include <tuple>

#include "engine/di/Container.h"

namespace Vorn::Core {

// A signal record with members offers them by declaring, in declaration order:
//   auto Members() const { return std::tie(level, reason); }
// Each value is offered to the run's commands by its type (a `std::shared_ptr<Level>` as a
// `Level`, see Eng::ExtraArgs). Records without Members offer nothing.
template <class S>
concept SignalWithMembers = requires(const S& s) { std::apply([](const auto&...) {}, s.Members()); };

template <class S>
Eng::ExtraArgs GetParameters(const S& signal) {
    Eng::ExtraArgs parameters;
    if constexpr (SignalWithMembers<S>) {
        std::apply([&](const auto&... member) { (parameters.Add(member), ...); }, signal.Members());
    }
    return parameters;
}

}  // namespace Vorn::Core
