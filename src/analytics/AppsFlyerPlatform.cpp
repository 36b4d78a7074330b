// The platform of the attribution service's in-app events.
#include "src/analytics/AppsFlyerPlatform.h"

namespace Vorn::Analytics {

// Turns game events into the attribution SDK's form, a name with pairs of texts. The short
// overloads of TrackGameEvent wrap their arguments in an EventParameters and end in the full one,
// so the skip rule and the text conversion sit in one place. Purchases go straight to the SDK with
// fixed keys.
AppsFlyerPlatform::AppsFlyerPlatform(Eng::Injector& injector)
    : AppsFlyerPlatform(injector.Resolve<Sdk::Attribution::AttributionSdk>()) {}

const std::vector<std::string>& AppsFlyerPlatform::Tags() const {
    // Built on the first call and shared by all instances, so the returned reference outlives the
    // platform object.
    static const std::vector<std::string> tags = {"af", "appsflyer"};
    return tags;
}

void AppsFlyerPlatform::TrackGameEvent(const std::string& eventName,
                                       const EventParameters& parameters) {
    // An exact, case-sensitive comparison.
    if (eventName == SkippedEvent) return;
    std::vector<std::pair<std::string, std::string>> values;
    values.reserve(parameters.size());
    // The values are sent as texts: an integer 5 goes out as "5" and true as "True".
    for (const auto& [key, value] : parameters) values.emplace_back(key, ToText(value));
    sdk_->SendEvent(eventName, values);
}

void AppsFlyerPlatform::TrackGameEvent(const std::string& eventName) {
    // The explicit empty set picks the full overload; with the name alone this method would call
    // itself.
    TrackGameEvent(eventName, EventParameters{});
}

void AppsFlyerPlatform::TrackGameEvent(const std::string& eventName, const std::string& paramName,
                                       std::int32_t value) {
    TrackGameEvent(eventName, EventParameters{{paramName, value}});
}

void AppsFlyerPlatform::TrackGameEvent(const std::string& eventName, const std::string& paramName,
                                       const std::string& value) {
    TrackGameEvent(eventName, EventParameters{{paramName, value}});
}

void AppsFlyerPlatform::TrackBusinessEvent(const std::string& currency, double amount,
                                           const SpendingInfo& info, const std::string&,
                                           const std::string&, const std::string& transactionId) {
    sdk_->SetCurrencyCode(currency);
    // ToText writes the shortest digits that read back as the same double, so an amount of 4.99 is
    // sent as "4.99".
    sdk_->SendEvent("af_purchase", {{"af_currency", currency},
                                    {"af_revenue", ToText(amount)},
                                    {"af_quantity", "1"},
                                    {"af_content_type", info.ItemType},
                                    {"af_content_id", info.ItemId},
                                    {"af_receipt_id", transactionId}});
}

}  // namespace Vorn::Analytics
