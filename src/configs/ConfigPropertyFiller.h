// Fillers of one configuration property: the abstract filler and the JSON one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "src/configs/BackedUpConfigApplier.h"
#include "src/configs/ConfigClass.h"
#include "src/configs/IConfigParser.h"

namespace Vorn::Configs {

class ConfigPropertyFiller {
public:
    // Parses one text and sets the property on the object it was selected for.
    using ParseMethod = std::function<void(Configurable& obj, const std::string& text)>;

    virtual ~ConfigPropertyFiller() = default;

    const std::shared_ptr<const IConfigParser>& Parser() const { return parser_; }
    void SetParser(std::shared_ptr<const IConfigParser> parser) { parser_ = std::move(parser); }
    const std::shared_ptr<BackedUpConfigApplier>& ConfigApplier() const { return configApplier_; }
    void SetConfigApplier(std::shared_ptr<BackedUpConfigApplier> applier) {
        configApplier_ = std::move(applier);
    }

    // Fills the property from the text under `propertyKey` (the join of every key with that
    // prefix when `useMultiConfig`). A key neither source has fails with "No such key in
    // ConfigFetcher: ..."; any other failure with "Failed to fill property with key ...";
    // both carry the cause nested.
    virtual void Fill(Configurable* obj, const ConfigPropertyInfo* propertyInfo,
                      const std::string& propertykey, bool useMultiConfig);
    // Refuses property types this filler cannot handle.
    virtual void ThrowIfTypeOfPropertyIsNotCorrect(const ConfigPropertyInfo& propertyInfo) = 0;
    // The parse step for the property's declared type.
    virtual ParseMethod GetParserMethodForTypeOf(const ConfigPropertyInfo* propertyInfo);

private:
    std::shared_ptr<const IConfigParser> parser_;
    std::shared_ptr<BackedUpConfigApplier> configApplier_;
};

// Fills properties whose value is JSON text; accepts every declared type.
class JsonConfigPropertyFiller : public ConfigPropertyFiller {
public:
    void ThrowIfTypeOfPropertyIsNotCorrect(const ConfigPropertyInfo&) override {}
};

}  // namespace Vorn::Configs
