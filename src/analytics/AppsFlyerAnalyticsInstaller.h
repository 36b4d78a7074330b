// The attribution service platform's module "Vorn.Analytics.AppsFlyer".
#pragma once

#include <memory>

#include "sdk/attribution/AttributionSdk.h"
#include "src/core/app/ModuleInstaller.h"

namespace Vorn::Analytics {

// The start step: without settings or a developer key nothing happens. Otherwise the
// persistent object "AppsFlyerObject" with the conversion receiver is made, the SDK's debug
// logging set from the settings, and the SDK initialised with the key, the iOS app id and the
// receiver, and started. Errors are logged.
class AppsFlyerInitializer : public Vorn::Core::IModuleInitializer {
public:
    static constexpr const char* ObjectName = "AppsFlyerObject";

    void Inject(Eng::Injector& injector) override;
    void Prepare() override;

private:
    std::shared_ptr<Sdk::Attribution::AttributionSdk> sdk_;
};

// Any build type, priority Simple. Binds the SDK and the platform; its check only warns about
// missing settings or a missing key.
class AppsFlyerAnalyticsInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Vorn.Analytics.AppsFlyer"; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;
    std::vector<Vorn::Core::ModuleVerificationResult> FindModuleErrors() override;

private:
    AppsFlyerInitializer initializer_;
};

}  // namespace Vorn::Analytics
