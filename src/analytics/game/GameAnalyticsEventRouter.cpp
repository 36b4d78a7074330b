// Reports the level lifecycle and the ad shows.
#include "src/analytics/game/GameAnalyticsEventRouter.h"

#include "src/ads/AdsSignals.h"
#include "src/analytics/game/Parameters.h"
#include "src/levels/LevelSignals.h"

namespace Halvren::Analytics {

namespace Ads = Halvren::Core::Advertising;

// Resolves the bus and the two sources the events read from, but attaches no handler; that waits
// for Subscribe. Levels and counters are read when a signal arrives.
GameAnalyticsEventRouter::GameAnalyticsEventRouter(Eng::Injector& injector)
    : AnalyticEventsRouter(injector),
      bus_(injector.Resolve<Eng::SignalBus>()),
      levelProvider_(injector.Resolve<LevelBased::ILevelProvider>()),
      timeCounters_(injector.Resolve<LevelBased::ITimeCounterController>()) {}

GameAnalyticsEventRouter::~GameAnalyticsEventRouter() { Unsubscribe(); }

// Appends five tokens. A second call without Unsubscribe in between would add a second set of
// handlers and send each event twice.
void GameAnalyticsEventRouter::Subscribe() {
    // NOTE: the container owns this router for the whole run and the destructor unsubscribes,
    // so the handlers never outlive it.
    tokens_.push_back(bus_->Subscribe<LevelBased::LevelStarted>([this] { SendLevelStarted(); }));
    tokens_.push_back(bus_->Subscribe<LevelBased::LevelCompleting>([this] { SendLevelEnded(Win); }));
    tokens_.push_back(bus_->Subscribe<LevelBased::LevelFailing>([this] { SendLevelEnded(Loose); }));
    tokens_.push_back(bus_->Subscribe<Ads::InterstitialAdWatched>(
        [this](const Ads::InterstitialAdWatched& shown) { SendAdShown(shown.placement); }));
    tokens_.push_back(bus_->Subscribe<Ads::RewardedAdWatched>(
        [this](const Ads::RewardedAdWatched& shown) { SendAdShown(shown.placement); }));
}

// Clearing the list makes a repeated call do nothing, which the destructor relies on when
// Unsubscribe has already been called.
void GameAnalyticsEventRouter::Unsubscribe() {
    for (const auto& token : tokens_) bus_->TryUnsubscribe(token);
    tokens_.clear();
}

// Dictionary returns a reference into the temporary builder. The builder lives until the end of
// the full expression, so the reference holds for the whole call but must not be kept beyond it.
void GameAnalyticsEventRouter::SendLevelStarted() {
    analytics().TrackGameEventWithTag(
        Tag, LevelStartedEvent, Parameters::Value().Add("level", levelProvider_->CurrentLevelNumber()).Dictionary());
}

void GameAnalyticsEventRouter::SendLevelEnded(const char* result) {
    analytics().TrackGameEventWithTag(Tag, LevelEndedEvent,
                                      Parameters::Value()
                                          .Add("level", levelProvider_->CurrentLevelNumber())
                                          .Add("result", result)
                                          .Add("playTime", timeCounters_->GamePlayTimeCounter().Time())
                                          .Add("totalTime", timeCounters_->TotalTimeCounter().Time())
                                          .Dictionary());
}

// Both kinds of ad share this one event name, so a report can tell them apart only by the
// placement.
void GameAnalyticsEventRouter::SendAdShown(const std::string& placement) {
    analytics().TrackGameEventWithTag(
        Tag, ShowAdEvent,
        Parameters::Value().Add("level", levelProvider_->CurrentLevelNumber()).Add("placement", placement).Dictionary());
}

}  // namespace Halvren::Analytics
