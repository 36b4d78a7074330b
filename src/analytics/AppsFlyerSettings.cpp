// The project settings of the attribution service.
#include "src/analytics/AppsFlyerSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "src/configs/Parser.h"

namespace Vorn::Analytics {

std::optional<AppsFlyerSettings> AppsFlyerSettings::Load() {
    std::optional<std::string> text = Eng::Resources::LoadText(ResourcePath);
    if (!text) return std::nullopt;
    try {
        return Vorn::Configs::Parser().ParseJson<AppsFlyerSettings>(*text);
    } catch (const std::exception& error) {
        Eng::Log::Error(std::string("Error while loading settings from path ") + ResourcePath + ": " + error.what());
        return std::nullopt;
    }
}

}  // namespace Vorn::Analytics

namespace Vorn::Configs {

using Vorn::Analytics::AppsFlyerSettings;

const JsonRecordDescription<AppsFlyerSettings>& JsonRecord<AppsFlyerSettings>::Description() {
    static const auto description = JsonRecordDescription<AppsFlyerSettings>("Vorn.Analytics.AppsFlyerSettings")
                                        .Member("IsDebugLog", &AppsFlyerSettings::IsDebugLog)
                                        .Member("AppsFlyerDeveloperKey", &AppsFlyerSettings::AppsFlyerDeveloperKey)
                                        .Member("IosAppId", &AppsFlyerSettings::IosAppId);
    return description;
}

}  // namespace Vorn::Configs
