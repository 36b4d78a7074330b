// The platform of the social service's app events.
#include "src/analytics/FacebookPlatform.h"

#include "src/analytics/FirebaseAnalyticsPlatform.h"

namespace Vorn::Analytics {

FacebookPlatform::FacebookPlatform(Eng::Injector& injector)
    : FacebookPlatform(injector.Resolve<Sdk::Social::SocialSdk>()) {}

const std::vector<std::string>& FacebookPlatform::Tags() const {
    static const std::vector<std::string> tags = {"Facebook", "fb"};
    return tags;
}

void FacebookPlatform::TrackGameEvent(const std::string& eventName,
                                      const EventParameters& parameters) {
    if (!sdk_->IsInitialized()) return;
    // The same conversion by kind as the analytics service's.
    sdk_->LogAppEvent(eventName, std::nullopt,
                      FirebaseAnalyticsPlatform::ToServiceParameters(parameters));
}

}  // namespace Vorn::Analytics
