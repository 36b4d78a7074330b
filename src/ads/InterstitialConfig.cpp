// The interstitial rules, filled from the configuration key "interstitial".
#include "src/ads/InterstitialConfig.h"

namespace Halvren::Core::Advertising {

// Describes the interstitial rules to the configuration code as tables of names and member
// pointers. ClassInfo ties the General property to the JSON key, and the two record descriptions
// name the fields inside that value and inside each of its group cool-downs. The tables are built
// on the first call and live until the program ends, so the returned references stay valid.
const Vorn::Configs::ConfigClassInfo& InterstitialConfig::ClassInfo() const {
    static const Vorn::Configs::ConfigClassInfo info =
        Vorn::Configs::ConfigClassBuilder<InterstitialConfig>(
            "Halvren.Core.Advertising.InterstitialConfig")
            .Property("General", &InterstitialConfig::General, &InterstitialConfig::SetGeneral,
                      Vorn::Configs::ConfigJsonPropertyAttribute(Key))
            .Build();
    return info;
}

}  // namespace Halvren::Core::Advertising

namespace Vorn::Configs {

using Halvren::Core::Advertising::GeneralInterstitialConfig;
using Halvren::Core::Advertising::PlacementsCappingSetup;

const JsonRecordDescription<PlacementsCappingSetup>&
JsonRecord<PlacementsCappingSetup>::Description() {
    // The quoted names are the ones used in the JSON: renaming a C++ field leaves the format
    // alone, while changing a string here breaks existing configurations.
    static const auto description =
        JsonRecordDescription<PlacementsCappingSetup>(
            "Halvren.Core.Advertising.PlacementsCappingSetup")
            .Member("PlacementsGroup", &PlacementsCappingSetup::PlacementsGroup)
            .Member("TimeCapping", &PlacementsCappingSetup::TimeCapping);
    return description;
}

const JsonRecordDescription<GeneralInterstitialConfig>&
JsonRecord<GeneralInterstitialConfig>::Description() {
    // A field added to the struct needs its own Member entry here to be part of the description.
    static const auto description =
        JsonRecordDescription<GeneralInterstitialConfig>(
            "Halvren.Core.Advertising.GeneralInterstitialConfig")
            .Member("InterstitialsEnabled", &GeneralInterstitialConfig::InterstitialsEnabled)
            .Member("LevelToShowAd", &GeneralInterstitialConfig::LevelToShowAd)
            .Member("GlobalTimeCapping", &GeneralInterstitialConfig::GlobalTimeCapping)
            .Member("SpecificCappings", &GeneralInterstitialConfig::SpecificCappings);
    return description;
}

}  // namespace Vorn::Configs
