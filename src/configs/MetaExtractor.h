// Splits a configuration text into its meta block and its value.
#pragma once

#include <string>

#include "src/configs/ConfigMeta.h"

namespace Vorn::Configs {

class IMetaExtractor {
public:
    virtual ~IMetaExtractor() = default;
    virtual Config SplitConfig(const std::string& config) const = 0;
};

// A text made of the marker "_meta", a colon, a JSON object with the meta members and the
// configuration's JSON value yields that meta and that value. A text without the marker is
// all value with the default meta. Characters before the marker, and between the marker and
// its block, stay in the value.
class MetaExtractor : public IMetaExtractor {
public:
    static constexpr const char* MetaProperty = "_meta";

    // Fails with "Could not extract meta. \n" and the text when the block after the marker
    // does not open or does not close, and with a ConfigParseError when the block does not
    // read as a meta.
    Config SplitConfig(const std::string& config) const override;
};

}  // namespace Vorn::Configs
