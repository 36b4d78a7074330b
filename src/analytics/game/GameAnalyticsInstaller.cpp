// The game's analytics events' module.
#include "src/analytics/game/GameAnalyticsInstaller.h"

#include "src/analytics/game/FPSAnalyzed.h"
#include "src/analytics/game/GameAnalyticsEventRouter.h"
#include "src/analytics/game/PerformanceEventsRouter.h"

namespace Halvren::Analytics {

// Registers the two routers that turn game signals into analytics events, and declares the signal
// that carries frame statistics from FPSCounter to PerformanceEventsRouter.
void GameAnalyticsInstaller::InstallBindings() {
    container().BindInterfacesTo<GameAnalyticsEventRouter, Vorn::Analytics::AnalyticEventsRouter>().AsSingle();
    container().BindInterfacesTo<PerformanceEventsRouter, Vorn::Analytics::AnalyticEventsRouter>().AsSingle();
    DeclareSignal<FPSAnalyzed>();
}

}  // namespace Halvren::Analytics
