// The meta block of a configuration text and the cached form of a text.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "src/configs/JsonCodec.h"

namespace Vorn::Configs {

// The replacement types a meta block names.
struct ConfigMetaType {
    static constexpr const char* Forever = "forever";
    static constexpr const char* Version = "single_version";
    static constexpr const char* ConcreteVersion = "concrete_version";
    static constexpr const char* Every = "every_time";
};

struct ConfigMeta {
    std::string type = ConfigMetaType::Forever;
    std::int32_t priority = 0;
    std::optional<std::string> appVersion;
    // Empty or none means the text belongs to no A/B test.
    std::optional<std::string> abTestName;
    std::optional<std::string> abVariant;

    bool operator==(const ConfigMeta&) const = default;
};

// A configuration text without its meta block, and that meta.
struct Config {
    ConfigMeta meta;
    std::string value;

    bool operator==(const Config&) const = default;
};

// The persisted form of the configuration cache.
struct CacheSave {
    std::map<std::string, Config> configs;
};

template <>
struct JsonRecord<ConfigMeta> {
    static const JsonRecordDescription<ConfigMeta>& Description();
};
template <>
struct JsonRecord<Config> {
    static const JsonRecordDescription<Config>& Description();
};
template <>
struct JsonRecord<CacheSave> {
    static const JsonRecordDescription<CacheSave>& Description();
};

}  // namespace Vorn::Configs
