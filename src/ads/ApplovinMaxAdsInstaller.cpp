// The ad-mediation provider's module.
#include "src/ads/ApplovinMaxAdsInstaller.h"

#include "engine/core/Log.h"
#include "sdk/ads/MediationSdk.h"
#include "src/ads/AppLovinMaxSettings.h"
#include "src/ads/ApplovinMaxAdProvider.h"
#include "src/ads/DebugAdShow.h"
#include "src/core/app/BuildType.h"

namespace Halvren::Core::Advertising {

// Binds the SDK and the provider as singletons, unless a debug build has been asked to use the
// placeholder instead. The module check loads the settings separately from the provider and only
// logs what it finds, so bad settings do not stop the launch.
void ApplovinMaxAdsInstaller::InstallBindings() {
    // A tester may ask a debug build for the placeholder provider instead.
    if (Vorn::Core::SharesBit(Vorn::Core::CurrentBuildType(), Vorn::Core::BuildType::Debug) &&
        DebugAdShow::FakeProviderRequested()) {
        Eng::Log::Info(std::string("<color=cyan>") + DebugAdShow::ProviderVariable +
                       "=fake: the mediation provider stands down for the placeholder one</color>");
        // Leaves IAdProvider unbound, which is what FakeAdInstaller checks for: it is installed
        // later, at Low priority, and binds FakeAdProvider only if no provider is bound yet.
        return;
    }
    Eng::Container& c = container();
    c.Bind<Sdk::Ads::MediationSdk>().AsSingle();
    c.Bind<IAdProvider>().To<ApplovinMaxAdProvider>().AsSingle();
}

std::vector<Vorn::Core::ModuleVerificationResult> ApplovinMaxAdsInstaller::FindModuleErrors() {
    const std::optional<AppLovinMaxSettings> settings = AppLovinMaxSettings::Load();
    if (!settings) {
        Eng::Log::Error("AppLovin Max settings is missing. AppLovin Max will not work properly");
    } else if (!settings->Validate()) {
        Eng::Log::Error(
            "AppLovin Max configuration parameters is missing. AppLovin Max will not work "
            "properly");
    }
    return {Vorn::Core::ModuleVerificationResult::NoErrors()};
}

}  // namespace Halvren::Core::Advertising
