// The editor-made settings of the configuration cache ("Settings/CacheSettings").
#include "src/configs/CacheSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "src/configs/Parser.h"

namespace Vorn::Configs {

const JsonRecordDescription<CacheSettings>& JsonRecord<CacheSettings>::Description() {
    static const auto description = JsonRecordDescription<CacheSettings>("Vorn.Configs.CacheSettings")
                                        .Member("isCacheEnabled", &CacheSettings::isCacheEnabled);
    return description;
}

std::optional<CacheSettings> CacheSettings::Load() {
    std::optional<std::string> text = Eng::Resources::LoadText(ResourcePath);
    if (!text) return std::nullopt;
    try {
        return Parser().ParseJson<CacheSettings>(*text);
    } catch (const std::exception& error) {
        Eng::Log::Error(std::string("Error while loading settings from path ") + ResourcePath + ": " + error.what());
        return std::nullopt;
    }
}

}  // namespace Vorn::Configs
