// The analytics service's module "Vorn.Analytics".
#pragma once

#include "src/core/app/ModuleInstaller.h"

namespace Vorn::Analytics {

// Priority High, any build type, no initializer. The test-lab check runs in its bind step,
// before the service is initialised.
class AnalyticsInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Vorn.Analytics"; }
    std::int32_t Priority() const override { return Vorn::Core::Priority::High; }
    void InstallBindings() override;
};

}  // namespace Vorn::Analytics
