// Splits a configuration text into its meta block and its value.
#include "src/configs/MetaExtractor.h"

#include "src/configs/ConfigErrors.h"
#include "src/configs/Parser.h"

namespace Vorn::Configs {

Config MetaExtractor::SplitConfig(const std::string& config) const {
    const std::string marker = MetaProperty;
    const std::size_t markerAt = config.find(marker);
    if (markerAt == std::string::npos) return Config{ConfigMeta{}, config};

    // NOTE: braces are counted as they come, also inside strings of the block; meta values
    // are plain names and versions, so a brace in one is a broken block anyway.
    std::size_t blockStart = std::string::npos;
    std::size_t blockEnd = std::string::npos;
    int depth = 0;
    for (std::size_t i = markerAt; i < config.size(); ++i) {
        if (config[i] == '{') {
            if (depth == 0) blockStart = i;
            ++depth;
        } else if (config[i] == '}') {
            if (depth == 1) {
                blockEnd = i;
                break;
            }
            --depth;
        }
    }
    if (blockStart == std::string::npos || blockEnd == std::string::npos) {
        throw ConfigError("Could not extract meta. \n" + config);
    }

    const std::string block = config.substr(blockStart, blockEnd - blockStart + 1);
    ConfigMeta meta = Parser().ParseJson<ConfigMeta>(block);

    std::string value = config;
    value.erase(blockStart, blockEnd - blockStart + 1);
    value.erase(markerAt, marker.size());
    if (markerAt < value.size() && value[markerAt] == ':') value.erase(markerAt, 1);
    return Config{std::move(meta), std::move(value)};
}

}  // namespace Vorn::Configs
