// Measures the frame times of the scene it lives in and reports their statistics.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/analytics/game/FPSAnalyzed.h"

namespace Halvren::Analytics {

// Every frame: when the window of `framesCount` frames is full, fires FPSAnalyzed with the
// average, maximum, median and the 80th and 95th percentiles of the stored lengths (in
// milliseconds) and starts an empty window; then stores the last frame's unscaled length.
// So a window covers `framesCount` consecutive frames and the first report comes in the
// frame after the window filled. A percentile is the sorted element at the index nearest
// to framesCount x p (ties to even). Main thread.
class FPSCounter : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the scene before the component wakes; at least 1.
    std::int32_t framesCount = 1200;

    void Inject(Eng::Injector& injector) override;
    void Awake() override;
    void Update() override;

    // Frames stored in the current window.
    std::int32_t CurrentFrame() const { return currentFrame_; }

    // The statistics of `lengths` (seconds), which it sorts. Not empty.
    static FPSAnalyzed Analyze(std::vector<float>& lengths);

private:
    std::shared_ptr<Eng::SignalBus> bus_;
    // Allocated once when the component wakes; written one float a frame.
    std::vector<float> framesLenghtData_;
    std::int32_t currentFrame_ = 0;
};

}  // namespace Halvren::Analytics
