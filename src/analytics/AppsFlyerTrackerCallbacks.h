// The receiver of the attribution service's conversion callbacks.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/attribution/AttributionSdk.h"

namespace Vorn::Analytics {

// On the persistent object "AppsFlyerObject". A first launch's conversion data becomes the
// analytics service's events "af_first_open" and the campaign details, and always the
// attribution user properties ("af_campaign", ...; "af_category" on a first launch with a
// campaign). A failure on the way is logged and ends the handling; what was sent stays sent.
// The other three callbacks only write to the attribution service's log. Main thread.
class AppsFlyerTrackerCallbacks : public Eng::Component {
public:
    // Marks the object to survive scene changes.
    void Awake() override;

    // The service whose log the callbacks write to.
    void SetSdk(std::shared_ptr<Sdk::Attribution::AttributionSdk> sdk) { sdk_ = std::move(sdk); }
    // What to give the service: it brings every callback over to the main thread and drops it
    // once this component is gone.
    std::shared_ptr<Sdk::Attribution::IConversionListener> Listener();

    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);

private:
    void WriteToServiceLog(const std::string& method, const std::string& text);

    std::shared_ptr<Sdk::Attribution::AttributionSdk> sdk_;
};

}  // namespace Vorn::Analytics
