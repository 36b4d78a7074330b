// An adapter of one outside analytics service.
#pragma once

#include <string>
#include <vector>

#include "src/analytics/EventParameters.h"

namespace Vorn::Analytics {

// Each platform module binds one. Main thread.
class IAnalyticsPlatform {
public:
    virtual ~IAnalyticsPlatform() = default;
    // The names that select the platform when an event is routed.
    virtual const std::vector<std::string>& Tags() const = 0;
    virtual void TrackGameEvent(const std::string& eventName,
                                const EventParameters& parameters) = 0;
};

}  // namespace Vorn::Analytics
