// The platform of the analytics service.
#include "src/analytics/FirebaseAnalyticsPlatform.h"

#include <type_traits>

#include "sdk/analytics/AnalyticsService.h"

namespace Vorn::Analytics {

// Converts an event's parameters into the service's own value types and logs the event.
// TrackGameEvent sends its map through ToServiceParameters, which is static and keeps no state, so
// FacebookPlatform can share it. The tag list is built once, on the first call, and the returned
// reference stays valid afterwards.
const std::vector<std::string>& FirebaseAnalyticsPlatform::Tags() const {
    static const std::vector<std::string> tags = {"firebase", "fr"};
    return tags;
}

std::vector<Sdk::AnalyticsParameter> FirebaseAnalyticsPlatform::ToServiceParameters(
    const EventParameters& parameters) {
    std::vector<Sdk::AnalyticsParameter> converted;
    converted.reserve(parameters.size());
    for (const auto& [key, value] : parameters) {
        Sdk::AnalyticsValue serviceValue = std::visit(
            [](const auto& v) -> Sdk::AnalyticsValue {
                using V = std::decay_t<decltype(v)>;
                // The branch is picked at compile time for each alternative. A bool matches none
                // of the number tests and falls to the last branch, so true is sent as the text
                // "True", while a 32-bit 3 is sent as a 64-bit 3.
                if constexpr (std::is_same_v<V, std::int32_t> || std::is_same_v<V, std::int64_t>)
                    return static_cast<std::int64_t>(v);
                else if constexpr (std::is_floating_point_v<V>)
                    return static_cast<double>(v);
                else if constexpr (std::is_same_v<V, std::string>)
                    return v;
                else
                    return ToText(ParameterValue(v));
            },
            value);
        converted.push_back({key, std::move(serviceValue)});
    }
    return converted;
}

void FirebaseAnalyticsPlatform::TrackGameEvent(const std::string& eventName,
                                               const EventParameters& parameters) {
    Sdk::Analytics::LogEvent(eventName, ToServiceParameters(parameters));
}

}  // namespace Vorn::Analytics
