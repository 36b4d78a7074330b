// Reports the frame-time statistics to the analytics service.
#pragma once

#include <memory>
#include <optional>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/analytics/AnalyticEventsRouter.h"

namespace Halvren::Analytics {

// FPSAnalyzed -> "FPS" {avgFrameLength, maxFrameLenght, medFrameLenght, percentile_80,
// percentile_95} (floats, milliseconds) with the tag "firebase". Main thread.
class PerformanceEventsRouter final : public Vorn::Analytics::AnalyticEventsRouter {
public:
    static constexpr const char* Tag = "firebase";
    static constexpr const char* FpsEvent = "FPS";

    explicit PerformanceEventsRouter(Eng::Injector& injector);
    ~PerformanceEventsRouter() override;

    void Subscribe() override;
    void Unsubscribe() override;

private:
    std::shared_ptr<Eng::SignalBus> bus_;
    std::optional<Eng::SignalToken> token_;
};

}  // namespace Halvren::Analytics
