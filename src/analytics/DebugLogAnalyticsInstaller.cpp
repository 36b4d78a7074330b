// The debug-log platform's module.
#include "src/analytics/DebugLogAnalyticsInstaller.h"

#include "src/analytics/DebugLogAnalyticsPlatform.h"

namespace Vorn::Analytics {

// Adds one shared debug-log platform to the container as an implementation of IAnalyticsPlatform.
void DebugLogAnalyticsInstaller::InstallBindings() {
    container().Bind<IAnalyticsPlatform>().To<DebugLogAnalyticsPlatform>().AsSingle();
}

}  // namespace Vorn::Analytics
