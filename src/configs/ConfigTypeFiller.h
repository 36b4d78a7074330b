// Fills every declared property of one configuration object, then post-processes it.
#pragma once

#include <memory>
#include <vector>

#include "src/configs/ConfigClass.h"
#include "src/configs/ConfigPropertyFillerFactory.h"
#include "src/configs/PostProcessorsFactory.h"

namespace Vorn::Configs {

// One instance serves every configuration object. Not reentrant: the working list is a field,
// so one fill at a time, on the main thread.
class ConfigTypeFiller {
public:
    ConfigTypeFiller(std::shared_ptr<ConfigPropertyFillerFactory> fillerFactory,
                     std::shared_ptr<PostProcessorsFactory> postProcessorsFactory);
    virtual ~ConfigTypeFiller() = default;

    const std::shared_ptr<ConfigPropertyFillerFactory>& FillerFactory() const { return fillerFactory_; }
    const std::shared_ptr<PostProcessorsFactory>& PostProcessors() const { return postProcessorsFactory_; }

    // Fills each declared property in class order (a failing one is logged and keeps its
    // value), post-processes them by priority, highest first (a failing post-processor is
    // logged), then calls the object's own PostProcess() if it has one; a failure there
    // reaches the caller.
    virtual void Fill(Configurable* classToBeFilled);
    // Appends to the working list.
    virtual void Add(const ConfigPropertyInfo& propertyInfo);

protected:
    const std::vector<const ConfigPropertyInfo*>& PropertiesList() const { return propertiesList_; }

private:
    void FillProperty(Configurable& obj, const ConfigPropertyInfo& property);

    std::shared_ptr<ConfigPropertyFillerFactory> fillerFactory_;
    std::shared_ptr<PostProcessorsFactory> postProcessorsFactory_;
    std::vector<const ConfigPropertyInfo*> propertiesList_;
};

}  // namespace Vorn::Configs
