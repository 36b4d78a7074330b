// The ad-mediation provider's module "Vorn.Advertising.ApplovinMax".
#pragma once

#include "src/core/app/ModuleInstaller.h"

namespace Halvren::Core::Advertising {

// Binds the SDK and the provider. Any build type, priority Simple, no initializer. Its check
// reports missing or invalid settings in the log but never fails the start-up. In a debug
// build MOBRUSH_AD_PROVIDER=fake leaves the provider to the placeholder module.
class ApplovinMaxAdsInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Vorn.Advertising.ApplovinMax"; }
    void InstallBindings() override;
    std::vector<Vorn::Core::ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace Halvren::Core::Advertising
