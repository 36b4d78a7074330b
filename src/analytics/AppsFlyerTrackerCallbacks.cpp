// The receiver of the attribution service's conversion callbacks.
#include "src/analytics/AppsFlyerTrackerCallbacks.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/support/CallbackThread.h"
#include "src/analytics/AfAttributionData.h"
#include "src/analytics/CampaignCategory.h"

namespace Vorn::Analytics {

namespace {

using Callback = void (AppsFlyerTrackerCallbacks::*)(const std::string&);

// Lands each call on the main thread, where the component's liveness can be asked.
class MainThreadListener : public Sdk::Attribution::IConversionListener {
public:
    // Takes a Ref instead of a plain pointer because whoever holds the listener may keep it longer
    // than the component lives.
    explicit MainThreadListener(Eng::Ref<AppsFlyerTrackerCallbacks> target)
        : target_(std::move(target)) {}

    void ConversionDataReceived(const std::string& data) override {
        Forward(&AppsFlyerTrackerCallbacks::onConversionDataSuccess, data);
    }
    void ConversionDataFailed(const std::string& error) override {
        Forward(&AppsFlyerTrackerCallbacks::onConversionDataFail, error);
    }
    void AppOpenAttribution(const std::string& data) override {
        Forward(&AppsFlyerTrackerCallbacks::onAppOpenAttribution, data);
    }
    void AppOpenAttributionFailed(const std::string& error) override {
        Forward(&AppsFlyerTrackerCallbacks::onAppOpenAttributionFailure, error);
    }

private:
    void Forward(Callback callback, const std::string& text) {
        // The job gets its own copies of the target, the method and the text, since it may run
        // after the caller's string, or even this listener, is gone.
        Sdk::RunOnMainThread(Eng::Job([target = target_, callback, text] {
            // Get gives null once the component is gone, and the call is then dropped silently.
            // The test belongs inside the job, as the component can disappear between the
            // service's call and this point.
            if (AppsFlyerTrackerCallbacks* receiver = target.Get()) (receiver->*callback)(text);
        }));
    }

    // Read on the main thread only.
    Eng::Ref<AppsFlyerTrackerCallbacks> target_;
};

}  // namespace

void AppsFlyerTrackerCallbacks::Awake() {
    // Without this, loading another scene would destroy the object, and later callbacks would find
    // no receiver.
    Eng::DontDestroyOnLoad(gameObject());
    Eng::Log::Info("AppsFlyerTrackerCallbacks on Start");
}

std::shared_ptr<Sdk::Attribution::IConversionListener> AppsFlyerTrackerCallbacks::Listener() {
    // Each call makes a new listener. It refers to the component without keeping it alive.
    return std::make_shared<MainThreadListener>(Eng::Ref<AppsFlyerTrackerCallbacks>(this));
}

void AppsFlyerTrackerCallbacks::WriteToServiceLog(const std::string& method,
                                                  const std::string& text) {
    // The SDK is optional here: before SetSdk the callbacks still do their work and only leave out
    // the service's log.
    if (sdk_) sdk_->Log(method, text);
}

void AppsFlyerTrackerCallbacks::onConversionDataSuccess(const std::string& conversionData) {
    try {
        // Written before the parsing, so that data FromJson fails on still leaves its raw text in
        // the service's log.
        WriteToServiceLog("didReceiveConversionData", conversionData);
        // If this throws, none of the events and properties below is sent.
        const AfAttributionData data = AfAttributionData::FromJson(conversionData);
        // Plain texts for the events, where a missing value becomes "". The user properties
        // further down use the optionals themselves, so ValueText still sees whether a value was
        // there.
        const std::string campaign = data.Campaign.value_or("");
        const std::string mediaSource = data.MediaSource.value_or("");
        if (data.IsFirstLaunch) {
            // A missing cost goes out as 0 and a missing status as an empty text, so in this event
            // "no cost" and "cost 0" look the same.
            Sdk::Analytics::LogEvent(
                "af_first_open",
                {{Sdk::Analytics::ParameterCampaign, campaign},
                 {Sdk::Analytics::ParameterSource, mediaSource},
                 {"status", data.AfStatus.value_or("")},
                 {"cost_cents_usd", static_cast<double>(data.CostCentsUsd.value_or(0.0f))},
                 {"orig_cost", static_cast<double>(data.OrigCost.value_or(0.0f))}});
        }
        // Does not depend on the first launch: whenever the data has a campaign, the event is
        // sent. The optional is tested and not the text, so a campaign that is present but empty
        // counts too.
        if (data.Campaign) {
            Sdk::Analytics::LogEvent(Sdk::Analytics::EventCampaignDetails,
                                     {{Sdk::Analytics::ParameterCampaign, campaign},
                                      {Sdk::Analytics::ParameterSource, mediaSource}});
        }
        // Set on every successful conversion, first launch or not, so newer data replaces the
        // values of an earlier call.
        Sdk::Analytics::SetUserProperty("af_campaign", ValueText(data.Campaign));
        Sdk::Analytics::SetUserProperty("af_campaign_id", ValueText(data.CampaignID));
        Sdk::Analytics::SetUserProperty("af_cost_cents", ValueText(data.CostCentsUsd));
        Sdk::Analytics::SetUserProperty("af_orig_cost", ValueText(data.OrigCost));
        Sdk::Analytics::SetUserProperty("af_media_source", ValueText(data.MediaSource));
        Sdk::Analytics::SetUserProperty("af_status", ValueText(data.AfStatus));
        Sdk::Analytics::SetUserProperty("af_adgroup_id", ValueText(data.AdGroupID));
        Sdk::Analytics::SetUserProperty("af_adset", ValueText(data.Adset));
        Sdk::Analytics::SetUserProperty("af_adset_id", ValueText(data.AdsetID));
        Sdk::Analytics::SetUserProperty("af_cpi", ValueText(data.Cpi));
        Sdk::Analytics::SetUserProperty("af_channel", ValueText(data.AfChannel));
        // The campaign has to be present before it is dereferenced. On later launches the category
        // is left alone, so the one set on the first launch is not overwritten here.
        if (data.IsFirstLaunch && data.Campaign) {
            Sdk::Analytics::SetUserProperty("af_category", extractCategory(*data.Campaign));
        }
        Eng::Log::Info(data.ToString());
    } catch (const std::exception& error) {
        // The failure stops here and does not travel on into the main-thread job that made the
        // call.
        Eng::Log::Error("Error while handling the conversion data: " +
                        Eng::DescribeException(error));
    }
}

void AppsFlyerTrackerCallbacks::onConversionDataFail(const std::string& error) {
    // A failed conversion changes no user property; values set by an earlier success remain.
    WriteToServiceLog("didReceiveConversionDataWithError", error);
}

void AppsFlyerTrackerCallbacks::onAppOpenAttribution(const std::string& attributionData) {
    WriteToServiceLog("onAppOpenAttribution", attributionData);
}

void AppsFlyerTrackerCallbacks::onAppOpenAttributionFailure(const std::string& error) {
    WriteToServiceLog("onAppOpenAttributionFailure", error);
}

}  // namespace Vorn::Analytics
