// The platform of debug builds that writes every event to the log.
#include "src/analytics/DebugLogAnalyticsPlatform.h"

#include "engine/core/Log.h"

namespace Vorn::Analytics {

// Writes each event to the log as one coloured line at info level. Line builds the text without
// touching the log, and TrackGameEvent passes the result on.
const std::vector<std::string>& DebugLogAnalyticsPlatform::Tags() const {
    static const std::vector<std::string> tags = {"DebugLog", "dl"};
    return tags;
}

std::string DebugLogAnalyticsPlatform::Line(const std::string& eventName,
                                            const EventParameters& parameters) {
    std::string joined;
    for (const auto& [key, value] : parameters) {
        // An empty text means the first entry, since each entry adds at least its quotes. A level
        // of 3 and a mode of easy give 'level' = '3','mode' = 'easy'.
        if (!joined.empty()) joined += ",";
        joined += "'" + key + "' = '" + ToText(value) + "'";
    }
    return "Debug Analytics: <color=green>" + eventName + ": (" + joined + ")</color>";
}

void DebugLogAnalyticsPlatform::TrackGameEvent(const std::string& eventName,
                                               const EventParameters& parameters) {
    Eng::Log::Info(Line(eventName, parameters));
}

}  // namespace Vorn::Analytics
