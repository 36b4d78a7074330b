// The declarations that mark configuration classes and their filled properties.
#pragma once

#include <string>

#include "src/configs/ConfigPostProcessing.h"

namespace Vorn::Configs {

// Marks a configuration class for discovery: the class's entry in the table of
// auto-configurable classes (AutoConfigurables.h) carries it. No fields.
struct AutoConfigurableAttribute {};

// A property filled from configuration. Only the JSON kind below can be filled; a property
// declared with this plain kind is refused when it is filled.
class ConfigPropertyAttribute {
public:
    static constexpr int DefaultPriority = 1;

    ConfigPropertyAttribute() = default;
    explicit ConfigPropertyAttribute(std::string key, bool isMultiConfig = false)
        : Key(std::move(key)), IsMultiConfig(isMultiConfig) {}
    virtual ~ConfigPropertyAttribute() = default;

    // Order of post-processing: higher first.
    int Priority = DefaultPriority;
    PostProcessorType PostProcessor = EmptyPostProcessorType();
    // Configuration key; empty means the property's own name.
    std::string Key;
    // The value is the join of every key that starts with Key.
    bool IsMultiConfig = false;
};

// The value is a JSON text parsed into the property's declared type.
class ConfigJsonPropertyAttribute : public ConfigPropertyAttribute {
public:
    using ConfigPropertyAttribute::ConfigPropertyAttribute;
};

}  // namespace Vorn::Configs
