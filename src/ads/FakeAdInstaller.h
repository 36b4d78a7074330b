// The placeholder ad provider's module "Vorn.Advertising.FakeAds".
#pragma once

#include "src/core/app/ModuleInstaller.h"

namespace Halvren::Core::Advertising {

// Debug builds only, priority Low: installed after the modules of higher priority, it binds
// the fake provider only where no provider is bound yet, so it stands in only where the
// mediation module is absent.
class FakeAdInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Vorn.Advertising.FakeAds"; }
    Vorn::Core::BuildType SupportedBuildType() const override {
        return Vorn::Core::BuildType::Debug;
    }
    std::int32_t Priority() const override { return Vorn::Core::Priority::Low; }
    void InstallBindings() override;
};

}  // namespace Halvren::Core::Advertising
