// The project settings of the attribution service.
#include "src/analytics/AppsFlyerSettings.h"

#include "src/configs/Parser.h"

namespace Vorn::Analytics {

// Loads the attribution settings through the shared asset loader and describes how their JSON
// record maps to the struct. Each entry of the description ties a member name in the asset to a
// field, so a new field needs an entry here as well.
std::optional<AppsFlyerSettings> AppsFlyerSettings::Load() {
    return Vorn::Configs::LoadSettingsAsset<AppsFlyerSettings>(ResourcePath);
}

}  // namespace Vorn::Analytics

namespace Vorn::Configs {

using Vorn::Analytics::AppsFlyerSettings;

const JsonRecordDescription<AppsFlyerSettings>& JsonRecord<AppsFlyerSettings>::Description() {
    // Built once, on first use. The quoted names have to match the keys in the asset.
    static const auto description =
        JsonRecordDescription<AppsFlyerSettings>("Vorn.Analytics.AppsFlyerSettings")
            .Member("IsDebugLog", &AppsFlyerSettings::IsDebugLog)
            .Member("AppsFlyerDeveloperKey", &AppsFlyerSettings::AppsFlyerDeveloperKey)
            .Member("IosAppId", &AppsFlyerSettings::IosAppId);
    return description;
}

}  // namespace Vorn::Configs
