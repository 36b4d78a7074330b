// The project settings of the ad-mediation provider.
#include "src/ads/AppLovinMaxSettings.h"

#include "engine/core/Log.h"
#include "src/configs/Parser.h"

namespace Halvren::Core::Advertising {

namespace {

// Reads the ad settings from their asset, checks them and describes how JSON members map to
// fields. Load goes through the description at the end of the file and does not validate, so a
// caller that needs usable ids calls Validate on the result. Fields start as the placeholder id,
// which is why the check treats it like an empty one.
bool CheckAdUnitId(const std::string& id, const std::string& name) {
    if (!id.empty() && id != AppLovinMaxSettings::DummyId) return true;
    Eng::Log::Error("AppLovin Max " + name + " ad unit id is missing. " + name +
                    " will not work properly");
    return false;
}

}  // namespace

bool AppLovinMaxSettings::Validate() const {
    if (SdkKey.empty()) {
        Eng::Log::Error("AppLovin Max configuration parameters is missing. No sdk key is provided");
        return false;
    }
    // Each result is stored before they are combined, because && on the calls themselves would
    // stop at the first bad id. With the interstitial id empty and the banner id still the
    // placeholder, both errors are logged.
    const bool interstitial = CheckAdUnitId(AndroidInterstitialAdUnitId, "interstitial");
    const bool rewarded = CheckAdUnitId(AndroidRewardedAdUnitId, "reward");
    const bool banner = CheckAdUnitId(AndroidBannerAdUnitId, "banner");
    return interstitial && rewarded && banner;
}

std::optional<AppLovinMaxSettings> AppLovinMaxSettings::Load() {
    return Vorn::Configs::LoadSettingsAsset<AppLovinMaxSettings>(ResourcePath);
}

}  // namespace Halvren::Core::Advertising

namespace Vorn::Configs {

using Halvren::Core::Advertising::AppLovinMaxSettings;

const JsonRecordDescription<AppLovinMaxSettings>& JsonRecord<AppLovinMaxSettings>::Description() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. The strings are the names looked for in the asset.
    static const auto description =
        JsonRecordDescription<AppLovinMaxSettings>("Halvren.Core.Advertising.AppLovinMaxSettings")
            .Member("SdkKey", &AppLovinMaxSettings::SdkKey)
            .Member("IosInterstitialAdUnitId", &AppLovinMaxSettings::IosInterstitialAdUnitId)
            .Member("IosRewardedAdUnitId", &AppLovinMaxSettings::IosRewardedAdUnitId)
            .Member("IosBannerAdUnitId", &AppLovinMaxSettings::IosBannerAdUnitId)
            .Member("AndroidInterstitialAdUnitId",
                    &AppLovinMaxSettings::AndroidInterstitialAdUnitId)
            .Member("AndroidRewardedAdUnitId", &AppLovinMaxSettings::AndroidRewardedAdUnitId)
            .Member("AndroidBannerAdUnitId", &AppLovinMaxSettings::AndroidBannerAdUnitId);
    return description;
}

}  // namespace Vorn::Configs
