// The attribution service platform's module.
#include "src/analytics/AppsFlyerAnalyticsInstaller.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/analytics/AppsFlyerPlatform.h"
#include "src/analytics/AppsFlyerSettings.h"
#include "src/analytics/AppsFlyerTrackerCallbacks.h"

namespace Vorn::Analytics {

// Brings the attribution SDK into the app in two phases: the installer binds the SDK and the event
// platform as singles, and the initializer later resolves the SDK, loads the settings and starts
// it. Inject has to run before Prepare, which dereferences sdk_. The module check loads the same
// settings again but only logs what it finds.
void AppsFlyerInitializer::Inject(Eng::Injector& injector) {
    sdk_ = injector.Resolve<Sdk::Attribution::AttributionSdk>();
}

void AppsFlyerInitializer::Prepare() {
    try {
        const std::optional<AppsFlyerSettings> settings = AppsFlyerSettings::Load();
        // Validate looks at the developer key alone, so an empty iOS app id still goes through to
        // Init.
        if (!settings || !settings->Validate()) return;
        Eng::GameObject& object = Eng::GameObject::Create(ObjectName);
        AppsFlyerTrackerCallbacks& callbacks = object.AddComponent<AppsFlyerTrackerCallbacks>();
        // Set before Init, so that a conversion callback that arrives early can already write to
        // the service's log.
        callbacks.SetSdk(sdk_);
        sdk_->SetDebugLogging(settings->IsDebugLog);
        sdk_->Init(settings->AppsFlyerDeveloperKey, settings->IosAppId, callbacks.Listener());
        sdk_->Start();
    } catch (const std::exception& error) {
        Eng::Log::Exception(error);
    }
}

void AppsFlyerAnalyticsInstaller::InstallBindings() {
    Eng::Container& c = container();
    c.Bind<Sdk::Attribution::AttributionSdk>().AsSingle();
    c.Bind<IAnalyticsPlatform>().To<AppsFlyerPlatform>().AsSingle();
}

std::vector<Vorn::Core::ModuleVerificationResult> AppsFlyerAnalyticsInstaller::FindModuleErrors() {
    const std::optional<AppsFlyerSettings> settings = AppsFlyerSettings::Load();
    if (!settings) {
        Eng::Log::Warning("AppsFlyer settings is missing. Appsflyer will not work properly");
    } else if (!settings->Validate()) {
        Eng::Log::Warning(
            "AppsFlyer configuration parameters is missing. Appsflyer will not work properly");
        Eng::Log::Warning("AppsFlyer developer key is missing");
    }
    // The warnings do not change the result, so bad settings never count as a module error.
    return {Vorn::Core::ModuleVerificationResult::NoErrors()};
}

}  // namespace Vorn::Analytics
