// The platform of the social service's app events.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "sdk/social/SocialSdk.h"
#include "src/analytics/IAnalyticsPlatform.h"

namespace Vorn::Analytics {

// While the SDK is not initialised, events are dropped. Otherwise each is an app event with
// no value to sum and a copy of the parameters (integers as 64-bit integers, floating-point
// numbers as doubles, text as text, anything else by its text form).
class FacebookPlatform : public IAnalyticsPlatform {
public:
    explicit FacebookPlatform(Eng::Injector& injector);
    explicit FacebookPlatform(std::shared_ptr<Sdk::Social::SocialSdk> sdk) : sdk_(std::move(sdk)) {}

    const std::vector<std::string>& Tags() const override;
    void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) override;

private:
    std::shared_ptr<Sdk::Social::SocialSdk> sdk_;
};

}  // namespace Vorn::Analytics
