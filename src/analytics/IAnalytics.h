// The analytics service as the game uses it.
#pragma once

#include <string>

#include "src/analytics/EventParameters.h"

namespace Vorn::Analytics {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // Hands the event to every connected platform the tag selects; an empty tag selects all.
    virtual void TrackGameEventWithTag(const std::string& tag, const std::string& eventName,
                                       const EventParameters& parameters) = 0;
};

}  // namespace Vorn::Analytics
