// JSON members of the meta block and of the cache file.
#include "src/configs/ConfigMeta.h"

namespace Vorn::Configs {

// Ties the JSON member names to the struct fields for the meta block, the text with its meta, and
// the cache that maps keys to such texts. Each description is a function-local static, built on
// first use with thread-safe initialization and then shared by reference. The strings are the
// stored format, so changing one changes which member of a saved cache is matched.
const JsonRecordDescription<ConfigMeta>& JsonRecord<ConfigMeta>::Description() {
    static const auto description = JsonRecordDescription<ConfigMeta>("Vorn.Configs.ConfigMeta")
                                        .Member("type", &ConfigMeta::type)
                                        .Member("priority", &ConfigMeta::priority)
                                        .Member("appVersion", &ConfigMeta::appVersion)
                                        .Member("abTestName", &ConfigMeta::abTestName)
                                        .Member("abVariant", &ConfigMeta::abVariant);
    return description;
}

// The `meta` member is itself a record, described by the function above.
const JsonRecordDescription<Config>& JsonRecord<Config>::Description() {
    static const auto description = JsonRecordDescription<Config>("Vorn.Configs.Config")
                                        .Member("meta", &Config::meta)
                                        .Member("value", &Config::value);
    return description;
}

const JsonRecordDescription<CacheSave>& JsonRecord<CacheSave>::Description() {
    static const auto description =
        JsonRecordDescription<CacheSave>("Vorn.Configs.CacheSave").Member("configs", &CacheSave::configs);
    return description;
}

}  // namespace Vorn::Configs
