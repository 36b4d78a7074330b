// The analytics service's stand-in: events and user properties go to the outbox under the
// platform "firebase", checked by the service's naming rules.
#pragma once

#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsOutbox.h"

namespace Sdk {

// Main thread (the outbox follows the running engine's data folder and clock). A record the
// service refuses is dropped with a warning, as the service does: it never fails the caller
// for a bad name. A record the outbox cannot store throws std::runtime_error.
class Analytics {
public:
    static constexpr const char* PlatformName = "firebase";

    // The service's standard names.
    static constexpr const char* EventAppOpen = "app_open";
    static constexpr const char* EventCampaignDetails = "campaign_details";
    static constexpr const char* ParameterCampaign = "campaign";
    static constexpr const char* ParameterSource = "source";

    // Names of events and parameters: 1 to 40 characters, a letter first, then letters,
    // digits and "_", no reserved prefix ("firebase_", "google_", "ga_"). An event with a bad
    // name is dropped; a parameter with a bad name is left out; parameters past the 25th
    // are left out.
    static constexpr std::size_t MaxNameLength = 40;
    static constexpr std::size_t MaxParameters = 25;
    // User properties: names as above but at most 24 characters, values at most 36.
    static constexpr std::size_t MaxUserPropertyNameLength = 24;
    static constexpr std::size_t MaxUserPropertyValueLength = 36;

    static void LogEvent(const std::string& name,
                         const std::vector<AnalyticsParameter>& parameters = {});
    static void SetUserProperty(const std::string& name, const std::string& value);

    // Why `name` is refused under the rules above, or empty when it is accepted.
    static std::string CheckName(const std::string& name, std::size_t maxLength);
};

}  // namespace Sdk
