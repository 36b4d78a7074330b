// The analytics service platform's module.
#include "src/analytics/FirebaseAnalyticsInstaller.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "sdk/analytics/AnalyticsService.h"
#include "src/analytics/FirebaseAnalyticsPlatform.h"

namespace Vorn::Analytics {

// Ties the analytics service into module start-up: the app-open event is logged when the module
// starts, and one platform instance is bound for the event routing. Exceptions derived from
// std::exception end in the log, so a failing service does not break the start step.
void FirebaseAnalyticsInitializer::Prepare() {
    try {
        Sdk::Analytics::LogEvent(Sdk::Analytics::EventAppOpen);
    } catch (const std::exception& error) {
        Eng::Log::Exception(error);
    }
}

void FirebaseAnalyticsInstaller::InstallBindings() {
    container().Bind<IAnalyticsPlatform>().To<FirebaseAnalyticsPlatform>().AsSingle();
}

std::vector<Vorn::Core::ModuleVerificationResult> FirebaseAnalyticsInstaller::FindModuleErrors() {
    if (!Eng::Resources::LoadText(ConfigurationResource)) {
        Eng::Log::Warning(
            "Firebase configuration file is missing. Firebase will not work properly");
    }
    // A missing resource still gives NoErrors, so this check reports no failure.
    return {Vorn::Core::ModuleVerificationResult::NoErrors()};
}

}  // namespace Vorn::Analytics
