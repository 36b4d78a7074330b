// The social service platform's module "Vorn.Analytics.Facebook".
#pragma once

#include <memory>

#include "engine/di/SignalBus.h"
#include "sdk/social/SocialSdk.h"
#include "src/core/app/ModuleInstaller.h"

namespace Vorn::Analytics {

// The start step: nothing without a valid app id. With the SDK already initialised, the
// signed-in user's id is announced (FacebookIdReceived); otherwise the SDK is initialised
// and, once it is, the app activated and the user's id announced. The SDK's completion is
// brought over to the main thread first.
class FacebookPlatformInitializer
    : public Vorn::Core::IModuleInitializer,
      public std::enable_shared_from_this<FacebookPlatformInitializer> {
public:
    void Inject(Eng::Injector& injector) override;
    void Prepare() override;

private:
    void AnnounceUser();

    std::shared_ptr<Sdk::Social::SocialSdk> sdk_;
    std::shared_ptr<Eng::SignalBus> signalBus_;
};

// Any build type, priority Simple. Binds the SDK and the platform and declares
// FacebookIdReceived; its check only warns about an invalid app id.
class AnalyticsFacebookPlatformInstaller : public Vorn::Core::ModuleInstaller {
public:
    AnalyticsFacebookPlatformInstaller();

    std::string Name() const override { return "Vorn.Analytics.Facebook"; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return initializer_.get(); }
    void InstallBindings() override;
    std::vector<Vorn::Core::ModuleVerificationResult> FindModuleErrors() override;

private:
    std::shared_ptr<FacebookPlatformInitializer> initializer_;
};

}  // namespace Vorn::Analytics
