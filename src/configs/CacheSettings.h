// The editor-made settings of the configuration cache ("Settings/CacheSettings").
#pragma once

#include <optional>

#include "src/configs/JsonCodec.h"

namespace Vorn::Configs {

struct CacheSettings {
    static constexpr const char* ResourcePath = "Settings/CacheSettings";

    bool isCacheEnabled = false;

    bool IsCacheEnabled() const { return isCacheEnabled; }

    // The asset, or none when it is missing or cannot be read (logged).
    static std::optional<CacheSettings> Load();
};

template <>
struct JsonRecord<CacheSettings> {
    static const JsonRecordDescription<CacheSettings>& Description();
};

}  // namespace Vorn::Configs
