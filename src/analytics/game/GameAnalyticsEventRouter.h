// Reports the level lifecycle and the ad shows to the analytics service.
#pragma once

#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/analytics/AnalyticEventsRouter.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/ITimeCounter.h"

namespace Halvren::Analytics {

// Every event goes with the tag "firebase", so only the analytics service's platform (and the
// debug log) gets it. "level" is the level provider's current number when the signal arrives:
// LevelStarted -> "LevelStarted" {level}; LevelCompleting / LevelFailing -> "LevelEnded"
// {level, result "win" / "loose", playTime, totalTime} (the two time counters' seconds, read
// then); InterstitialAdWatched / RewardedAdWatched -> "ShowAdInt" {level, placement}, whatever
// the show's result. Main thread.
class GameAnalyticsEventRouter final : public Vorn::Analytics::AnalyticEventsRouter {
public:
    static constexpr const char* Tag = "firebase";
    static constexpr const char* LevelStartedEvent = "LevelStarted";
    static constexpr const char* LevelEndedEvent = "LevelEnded";
    static constexpr const char* ShowAdEvent = "ShowAdInt";
    // NOTE: "loose", not "lose": the name the reports already count under.
    static constexpr const char* Win = "win";
    static constexpr const char* Loose = "loose";

    explicit GameAnalyticsEventRouter(Eng::Injector& injector);
    ~GameAnalyticsEventRouter() override;

    void Subscribe() override;
    void Unsubscribe() override;

private:
    void SendLevelStarted();
    void SendLevelEnded(const char* result);
    void SendAdShown(const std::string& placement);

    std::shared_ptr<Eng::SignalBus> bus_;
    std::shared_ptr<LevelBased::ILevelProvider> levelProvider_;
    std::shared_ptr<LevelBased::ITimeCounterController> timeCounters_;
    std::vector<Eng::SignalToken> tokens_;
};

}  // namespace Halvren::Analytics
