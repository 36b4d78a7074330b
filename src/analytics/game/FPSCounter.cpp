// Measures frame times and reports their statistics.
#include "src/analytics/game/FPSCounter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Time.h"

namespace Halvren::Analytics {

namespace {

constexpr float kMillisecondsPerSecond = 1000.0f;

// The index nearest to size x fraction, ties to the even index (the default rounding mode),
// kept inside the window for very small windows.
std::size_t NearestIndex(std::size_t size, double fraction) {
    const auto index = static_cast<std::size_t>(std::nearbyint(static_cast<double>(size) * fraction));
    return std::min(index, size - 1);
}

}  // namespace

void FPSCounter::Inject(Eng::Injector& injector) { bus_ = injector.Resolve<Eng::SignalBus>(); }

void FPSCounter::Awake() {
    framesCount = std::max<std::int32_t>(framesCount, 1);
    framesLenghtData_.assign(static_cast<std::size_t>(framesCount), 0.0f);
    currentFrame_ = 0;
}

void FPSCounter::Update() {
    if (framesLenghtData_.empty()) return;  // never woke
    if (currentFrame_ == framesCount) {
        const FPSAnalyzed stats = Analyze(framesLenghtData_);
        std::fill(framesLenghtData_.begin(), framesLenghtData_.end(), 0.0f);
        currentFrame_ = 0;
        if (bus_) bus_->Fire(stats);
    }
    framesLenghtData_[static_cast<std::size_t>(currentFrame_)] = static_cast<float>(Eng::Time::unscaledDeltaTime());
    ++currentFrame_;
}

FPSAnalyzed FPSCounter::Analyze(std::vector<float>& lengths) {
    std::sort(lengths.begin(), lengths.end());
    const std::size_t size = lengths.size();
    // Summed in double: 1200 floats of a few milliseconds lose digits in a float sum.
    const double sum = std::accumulate(lengths.begin(), lengths.end(), 0.0);
    FPSAnalyzed stats;
    stats.AvgFrameLenght = static_cast<float>(sum / static_cast<double>(size)) * kMillisecondsPerSecond;
    stats.MaxFrameLenght = lengths.back() * kMillisecondsPerSecond;
    stats.MedianFrameLenght = lengths[size / 2] * kMillisecondsPerSecond;
    stats.PercentileFrameLenght80 = lengths[NearestIndex(size, 0.8)] * kMillisecondsPerSecond;
    stats.PercentileFrameLenght95 = lengths[NearestIndex(size, 0.95)] * kMillisecondsPerSecond;
    return stats;
}

}  // namespace Halvren::Analytics
