// The analytics service platform's module "Vorn.Analytics.Firebase".
#pragma once

#include "src/core/app/ModuleInstaller.h"

namespace Vorn::Analytics {

// The start step logs the service's standard app-open event.
class FirebaseAnalyticsInitializer : public Vorn::Core::IModuleInitializer {
public:
    void Prepare() override;
};

// Any build type, priority Simple. Its check only warns when the service's configuration
// resource "google-services" is missing.
class FirebaseAnalyticsInstaller : public Vorn::Core::ModuleInstaller {
public:
    static constexpr const char* ConfigurationResource = "Settings/google-services";

    std::string Name() const override { return "Vorn.Analytics.Firebase"; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;
    std::vector<Vorn::Core::ModuleVerificationResult> FindModuleErrors() override;

private:
    FirebaseAnalyticsInitializer initializer_;
};

}  // namespace Vorn::Analytics
