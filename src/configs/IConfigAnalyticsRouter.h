// Told about every configuration value that was applied.
#pragma once

#include <string>

namespace Vorn::Configs {

class IConfigAnalyticsRouter {
public:
    virtual ~IConfigAnalyticsRouter() = default;
    virtual void SendEventAboutAppliedConfig(const std::string& key, bool useMultiConfig,
                                             const std::string& config) = 0;
};

}  // namespace Vorn::Configs
