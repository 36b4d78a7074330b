// Sends one named event with text parameters straight to the analytics service.
#include "src/configs/AnalyticsWrapper.h"

#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsService.h"

namespace Vorn::Configs {

// Copies the parameters into the service's list in the map's key order and logs the event within
// the call. A standard exception ends in the error log, so the caller gets no sign that the event
// was lost.
void AnalyticsWrapper::SendEvent(const std::string& eventName,
                                 const std::map<std::string, std::string>& parameters) {
    std::vector<Sdk::AnalyticsParameter> values;
    values.reserve(parameters.size());
    for (const auto& [name, text] : parameters) values.push_back({name, text});
    try {
        Sdk::Analytics::LogEvent(eventName, values);
    } catch (const std::exception& error) {
        Eng::Log::Error("Analytics event " + eventName + " could not be recorded: " + Eng::DescribeException(error));
    }
}

}  // namespace Vorn::Configs
