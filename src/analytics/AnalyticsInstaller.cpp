// The analytics service's module.
#include "src/analytics/AnalyticsInstaller.h"

#include "src/analytics/Analytics.h"
#include "src/analytics/TestLabDetector.h"

namespace Vorn::Analytics {

// Runs the test-lab detection first, then binds one shared Analytics object as the implementation
// behind the IAnalytics interface.
void AnalyticsInstaller::InstallBindings() {
    TestLabDetector::Detect();
    container().BindInterfacesTo<Analytics, IAnalytics>().AsSingle();
}

}  // namespace Vorn::Analytics
