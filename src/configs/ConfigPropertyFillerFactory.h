// Makes the filler a property's declaration asks for.
#pragma once

#include <memory>

#include "src/configs/ConfigPropertyFiller.h"

namespace Vorn::Configs {

class ConfigPropertyFillerFactory {
public:
    ConfigPropertyFillerFactory(std::shared_ptr<BackedUpConfigApplier> configApplier,
                                std::shared_ptr<const IConfigParser> parser)
        : configApplier_(std::move(configApplier)), parser_(std::move(parser)) {}
    virtual ~ConfigPropertyFillerFactory() = default;

    const std::shared_ptr<BackedUpConfigApplier>& ConfigApplier() const { return configApplier_; }
    const std::shared_ptr<const IConfigParser>& Parser() const { return parser_; }

    // A new filler for the property's declaration kind, with the applier and parser copied in.
    // Fails with an ArgumentError for a property without a declaration or with one of the
    // plain kind.
    virtual std::unique_ptr<ConfigPropertyFiller> CreateFillerFor(const ConfigPropertyInfo& propertyInfo);
    // Copies the applier and the parser into `configPropertyFiller` and hands it back.
    std::unique_ptr<ConfigPropertyFiller> Create(std::unique_ptr<ConfigPropertyFiller> configPropertyFiller);

private:
    std::shared_ptr<BackedUpConfigApplier> configApplier_;
    std::shared_ptr<const IConfigParser> parser_;
};

}  // namespace Vorn::Configs
