// The platform of the attribution service's in-app events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/di/Container.h"
#include "sdk/attribution/AttributionSdk.h"
#include "src/analytics/IAnalyticsPlatform.h"
#include "src/analytics/SpendingInfo.h"

namespace Vorn::Analytics {

// Every event goes with its values as texts, except "TotalSeconds", which is never sent.
class AppsFlyerPlatform : public IAnalyticsPlatform {
public:
    static constexpr const char* SkippedEvent = "TotalSeconds";

    explicit AppsFlyerPlatform(Eng::Injector& injector);
    explicit AppsFlyerPlatform(std::shared_ptr<Sdk::Attribution::AttributionSdk> sdk)
        : sdk_(std::move(sdk)) {}

    const std::vector<std::string>& Tags() const override;
    void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) override;
    void TrackGameEvent(const std::string& eventName);
    void TrackGameEvent(const std::string& eventName, const std::string& paramName,
                        std::int32_t value);
    void TrackGameEvent(const std::string& eventName, const std::string& paramName,
                        const std::string& value);

    // Sets the currency, then sends "af_purchase" with the currency, the revenue, a quantity
    // of 1, what was bought and the transaction id. `cartType` and `receiptInApp` are not
    // sent. Nothing in this game buys anything.
    void TrackBusinessEvent(const std::string& currency, double amount, const SpendingInfo& info,
                            const std::string& cartType, const std::string& receiptInApp,
                            const std::string& transactionId);

private:
    std::shared_ptr<Sdk::Attribution::AttributionSdk> sdk_;
};

}  // namespace Vorn::Analytics
