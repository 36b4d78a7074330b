// The editor-made settings of the configuration cache ("Settings/CacheSettings").
#include "src/configs/CacheSettings.h"

#include "src/configs/Parser.h"

namespace Vorn::Configs {

// Describes the one JSON member of the cache settings and loads them from their resource path. The
// description is a function-local static, built on first use and then returned by reference to
// each caller.
const JsonRecordDescription<CacheSettings>& JsonRecord<CacheSettings>::Description() {
    static const auto description = JsonRecordDescription<CacheSettings>("Vorn.Configs.CacheSettings")
                                        .Member("isCacheEnabled", &CacheSettings::isCacheEnabled);
    return description;
}

std::optional<CacheSettings> CacheSettings::Load() { return LoadSettingsAsset<CacheSettings>(ResourcePath); }

}  // namespace Vorn::Configs
