// Reports the A/B test and variant of every applied configuration text that names one.
#include "src/configs/ConfigAnalyticsRouter.h"

#include "engine/core/Log.h"

namespace Vorn::Configs {

// Turns an applied text into at most one analytics event. SendEventAboutAppliedConfig asks the
// cache for the meta first and parses the text only when the cache has no entry. Inject or the
// three-argument constructor has to supply the collaborators before the first call.
void ConfigAnalyticsRouter::Inject(Eng::Injector& injector) {
    metaExtractor_ = injector.Resolve<IMetaExtractor>();
    configCache_ = injector.Resolve<IConfigCache>();
    analyticsWrapper_ = injector.Resolve<IAnalyticsWrapper>();
}

void ConfigAnalyticsRouter::SendEventAboutAppliedConfig(const std::string& key, bool useMultiConfig,
                                                        const std::string& config) {
    std::optional<ConfigMeta> meta;
    std::optional<Config> cached = configCache_->GetConfig(key, useMultiConfig);
    if (cached) {
        meta = cached->meta;
    } else {
        try {
            meta = metaExtractor_->SplitConfig(config).meta;
        } catch (const std::exception& error) {
            Eng::Log::Error("Failed to parse config for analytics: " + config);
            // Logged rather than rethrown: BackedUpConfigApplier counts an exception from this
            // router as a failed attempt and would turn to its next source.
            Eng::Log::Exception(error);
        }
    }
    if (!meta) {
        Eng::Log::Error("Failed to get meta for config: " + key + "\n" + config);
        return;
    }
    if (!meta->abTestName || meta->abTestName->empty()) return;
    // A test without a variant is still reported, with an empty "variant".
    analyticsWrapper_->SendEvent(EventName, {{"config_name", key},
                                             {"ab_test_name", *meta->abTestName},
                                             {"variant", meta->abVariant.value_or("")}});
}

}  // namespace Vorn::Configs
