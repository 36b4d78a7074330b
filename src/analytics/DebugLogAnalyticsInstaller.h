// The debug-log platform's module "Vorn.Analytics.DebugLog".
#pragma once

#include "src/core/app/ModuleInstaller.h"

namespace Vorn::Analytics {

// Debug builds only, priority Simple, no initializer.
class DebugLogAnalyticsInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Vorn.Analytics.DebugLog"; }
    Vorn::Core::BuildType SupportedBuildType() const override {
        return Vorn::Core::BuildType::Debug;
    }
    void InstallBindings() override;
};

}  // namespace Vorn::Analytics
