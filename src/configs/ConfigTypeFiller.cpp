// Fills every declared property of one configuration object, then post-processes it.
#include "src/configs/ConfigTypeFiller.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/configs/ConfigErrors.h"

namespace Vorn::Configs {

ConfigTypeFiller::ConfigTypeFiller(std::shared_ptr<ConfigPropertyFillerFactory> fillerFactory,
                                   std::shared_ptr<PostProcessorsFactory> postProcessorsFactory)
    : fillerFactory_(std::move(fillerFactory)),
      postProcessorsFactory_(std::move(postProcessorsFactory)) {}

void ConfigTypeFiller::Add(const ConfigPropertyInfo& propertyInfo) {
    propertiesList_.push_back(&propertyInfo);
}

void ConfigTypeFiller::FillProperty(Configurable& obj, const ConfigPropertyInfo& property) {
    std::unique_ptr<ConfigPropertyFiller> filler = fillerFactory_->CreateFillerFor(property);
    const ConfigPropertyAttribute& declaration = *property.Declaration();
    const std::string key = declaration.Key.empty() ? property.Name() : declaration.Key;
    filler->Fill(&obj, &property, key, declaration.IsMultiConfig);
}

void ConfigTypeFiller::Fill(Configurable* classToBeFilled) {
    propertiesList_.clear();
    if (classToBeFilled == nullptr) throw ArgumentNullError("classToBeFilled");

    for (const ConfigPropertyInfo& property : classToBeFilled->ClassInfo().Properties()) {
        if (property.Declaration() != nullptr) Add(property);
    }

    for (const ConfigPropertyInfo* property : propertiesList_) {
        try {
            FillProperty(*classToBeFilled, *property);
        } catch (const std::exception& error) {
            Eng::Log::Exception(error);
        }
    }

    std::vector<const ConfigPropertyInfo*> byPriority = propertiesList_;
    std::stable_sort(byPriority.begin(), byPriority.end(),
                     [](const ConfigPropertyInfo* a, const ConfigPropertyInfo* b) {
                         return a->Declaration()->Priority > b->Declaration()->Priority;
                     });
    for (const ConfigPropertyInfo* property : byPriority) {
        try {
            std::unique_ptr<IConfigPostProcessor> postProcessor =
                postProcessorsFactory_->Create(property->Declaration()->PostProcessor);
            postProcessor->Process(*classToBeFilled, *property);
        } catch (const std::exception& error) {
            Eng::Log::Exception(error);
        }
    }

    if (auto* postProcessable = dynamic_cast<IPostProcessable*>(classToBeFilled)) {
        postProcessable->PostProcess();
    }
}

}  // namespace Vorn::Configs
