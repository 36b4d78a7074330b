// Reports the A/B test and variant of every applied configuration text that names one.
#pragma once

#include <memory>
#include <string>

#include "engine/di/Container.h"
#include "src/configs/AnalyticsWrapper.h"
#include "src/configs/ConfigCache.h"
#include "src/configs/IConfigAnalyticsRouter.h"
#include "src/configs/MetaExtractor.h"

namespace Vorn::Configs {

class ConfigAnalyticsRouter : public IConfigAnalyticsRouter {
public:
    static constexpr const char* EventName = "ab_test_config_applied";

    ConfigAnalyticsRouter() = default;
    ConfigAnalyticsRouter(std::shared_ptr<const IMetaExtractor> metaExtractor, std::shared_ptr<IConfigCache> configCache,
                          std::shared_ptr<IAnalyticsWrapper> analyticsWrapper)
        : metaExtractor_(std::move(metaExtractor)),
          configCache_(std::move(configCache)),
          analyticsWrapper_(std::move(analyticsWrapper)) {}

    // Takes the meta extractor, the cache and the analytics wrapper from the container.
    void Inject(Eng::Injector& injector);

    // The meta comes from the cache (which may fetch and keep the key), else from the text
    // itself. Sends "ab_test_config_applied" with "config_name", "ab_test_name" and "variant"
    // when it names a test.
    void SendEventAboutAppliedConfig(const std::string& key, bool useMultiConfig, const std::string& config) override;

private:
    std::shared_ptr<const IMetaExtractor> metaExtractor_;
    std::shared_ptr<IConfigCache> configCache_;
    std::shared_ptr<IAnalyticsWrapper> analyticsWrapper_;
};

}  // namespace Vorn::Configs
