// Reports the frame-time statistics.
#include "src/analytics/game/PerformanceEventsRouter.h"

#include "src/analytics/game/FPSAnalyzed.h"
#include "src/analytics/game/Parameters.h"

namespace Halvren::Analytics {

PerformanceEventsRouter::PerformanceEventsRouter(Eng::Injector& injector)
    : AnalyticEventsRouter(injector), bus_(injector.Resolve<Eng::SignalBus>()) {}

PerformanceEventsRouter::~PerformanceEventsRouter() { Unsubscribe(); }

void PerformanceEventsRouter::Subscribe() {
    // NOTE: the destructor unsubscribes, so the handler never outlives this router.
    token_ = bus_->Subscribe<FPSAnalyzed>([this](const FPSAnalyzed& stats) {
        // "avgFrameLength" is spelt right and the others are not: the names the reports use.
        analytics().TrackGameEventWithTag(Tag, FpsEvent,
                                          Parameters::Value()
                                              .Add("avgFrameLength", stats.AvgFrameLenght)
                                              .Add("maxFrameLenght", stats.MaxFrameLenght)
                                              .Add("medFrameLenght", stats.MedianFrameLenght)
                                              .Add("percentile_80", stats.PercentileFrameLenght80)
                                              .Add("percentile_95", stats.PercentileFrameLenght95)
                                              .Dictionary());
    });
}

void PerformanceEventsRouter::Unsubscribe() {
    if (token_) bus_->TryUnsubscribe(*token_);
    token_.reset();
}

}  // namespace Halvren::Analytics
