// The project settings of the attribution service.
#pragma once

#include <optional>
#include <string>

#include "src/configs/JsonCodec.h"

namespace Vorn::Analytics {

// The asset "Settings/AppsFlyerSettings". NOTE: the developer key is a project secret: it goes
// to the SDK and never into a log line.
struct AppsFlyerSettings {
    static constexpr const char* ResourcePath = "Settings/AppsFlyerSettings";

    bool IsDebugLog = false;
    std::string AppsFlyerDeveloperKey;
    // iOS: equal to the App Store app id.
    std::string IosAppId;

    // The location the asset is loaded from.
    static const char* GetLocationPath() { return ResourcePath; }
    // Whether the developer key is set.
    bool Validate() const { return !AppsFlyerDeveloperKey.empty(); }

    // The asset, or none when it is missing; an asset that is not a valid record is logged as
    // an error and counts as missing.
    static std::optional<AppsFlyerSettings> Load();
};

}  // namespace Vorn::Analytics

namespace Vorn::Configs {
template <>
struct JsonRecord<Vorn::Analytics::AppsFlyerSettings> {
    static const JsonRecordDescription<Vorn::Analytics::AppsFlyerSettings>& Description();
};
}  // namespace Vorn::Configs
