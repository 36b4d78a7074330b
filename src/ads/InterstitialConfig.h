// The interstitial rules, filled from the configuration key "interstitial".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/configs/ConfigClass.h"
#include "src/configs/JsonCodec.h"

namespace Halvren::Core::Advertising {

// A cool-down shared by a group of placements.
struct PlacementsCappingSetup {
    std::vector<std::string> PlacementsGroup;
    // Seconds since the last ad of any placement of the group, for a show at any of them.
    float TimeCapping = 0;
};

struct GeneralInterstitialConfig {
    // Master switch for interstitials.
    bool InterstitialsEnabled = true;
    // Interstitials are refused while the current level number is below it.
    std::int32_t LevelToShowAd = 0;
    // Seconds since the last ad of any kind and any placement.
    float GlobalTimeCapping = 0;
    std::vector<PlacementsCappingSetup> SpecificCappings;
};

// Auto-configurable. The JSON object's members are named as the fields above.
class InterstitialConfig : public Vorn::Configs::Configurable {
public:
    static constexpr const char* Key = "interstitial";

    const GeneralInterstitialConfig& General() const { return general_; }
    void SetGeneral(GeneralInterstitialConfig value) { general_ = std::move(value); }

    const Vorn::Configs::ConfigClassInfo& ClassInfo() const override;

private:
    GeneralInterstitialConfig general_;
};

}  // namespace Halvren::Core::Advertising

namespace Vorn::Configs {
template <>
struct JsonRecord<Halvren::Core::Advertising::PlacementsCappingSetup> {
    static const JsonRecordDescription<Halvren::Core::Advertising::PlacementsCappingSetup>&
    Description();
};
template <>
struct JsonRecord<Halvren::Core::Advertising::GeneralInterstitialConfig> {
    static const JsonRecordDescription<Halvren::Core::Advertising::GeneralInterstitialConfig>&
    Description();
};
}  // namespace Vorn::Configs
