// The project settings of the ad-mediation provider: the SDK key and the ad unit ids.
#pragma once

#include <optional>
#include <string>

#include "src/configs/JsonCodec.h"

namespace Halvren::Core::Advertising {

// The asset "Settings/AppLovinMaxSettings". NOTE: the SDK key is a project secret: it goes to
// the SDK and never into a log line.
struct AppLovinMaxSettings {
    static constexpr const char* Name = "AppLovinMaxSettings";
    static constexpr const char* ResourcePath = "Settings/AppLovinMaxSettings";
    static constexpr const char* DummyId = "replace_dummy_id";

    std::string SdkKey;
    // iOS
    std::string IosInterstitialAdUnitId = DummyId;
    std::string IosRewardedAdUnitId = DummyId;
    std::string IosBannerAdUnitId = DummyId;
    // Android
    std::string AndroidInterstitialAdUnitId = DummyId;
    std::string AndroidRewardedAdUnitId = DummyId;
    std::string AndroidBannerAdUnitId = DummyId;

    // The ids of the platform the build runs on; this build stands for an Android device.
    const std::string& InterstitialAdUnitId() const { return AndroidInterstitialAdUnitId; }
    const std::string& RewardedAdUnitId() const { return AndroidRewardedAdUnitId; }
    const std::string& BannerAdUnitId() const { return AndroidBannerAdUnitId; }

    // False without an SDK key (one error), or when any of the three Android ids is empty or
    // the placeholder (one error per id; all three are looked at).
    bool Validate() const;

    // The asset, or none when it is missing; an asset that is not a valid record is logged
    // as an error and counts as missing.
    static std::optional<AppLovinMaxSettings> Load();
};

}  // namespace Halvren::Core::Advertising

namespace Vorn::Configs {
template <>
struct JsonRecord<Halvren::Core::Advertising::AppLovinMaxSettings> {
    static const JsonRecordDescription<Halvren::Core::Advertising::AppLovinMaxSettings>&
    Description();
};
}  // namespace Vorn::Configs
