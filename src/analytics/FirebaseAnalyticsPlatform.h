// The platform of the analytics service.
#pragma once

#include <vector>

#include "sdk/analytics/AnalyticsOutbox.h"
#include "src/analytics/IAnalyticsPlatform.h"

namespace Vorn::Analytics {

// Each parameter by its kind: 32- and 64-bit integers as 64-bit integers, float and double as
// doubles, text as text, anything else by its text form.
class FirebaseAnalyticsPlatform : public IAnalyticsPlatform {
public:
    const std::vector<std::string>& Tags() const override;
    void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) override;

    static std::vector<Sdk::AnalyticsParameter> ToServiceParameters(
        const EventParameters& parameters);
};

}  // namespace Vorn::Analytics
