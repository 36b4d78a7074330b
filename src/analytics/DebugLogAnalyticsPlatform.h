// The platform of debug builds that writes every event to the log.
#pragma once

#include "src/analytics/IAnalyticsPlatform.h"

namespace Vorn::Analytics {

// One line per event: "Debug Analytics: <color=green>" + name + ": (" + the parameters as
// "'key' = 'value'" joined by "," + ")</color>". Tagged "DebugLog", it gets every event.
class DebugLogAnalyticsPlatform : public IAnalyticsPlatform {
public:
    const std::vector<std::string>& Tags() const override;
    void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) override;

    static std::string Line(const std::string& eventName, const EventParameters& parameters);
};

}  // namespace Vorn::Analytics
