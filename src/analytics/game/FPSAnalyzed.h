// The frame-time statistics of one window of frames.
#pragma once

namespace Halvren::Analytics {

// Fired by FPSCounter once per full window. Milliseconds. The field names keep the
// misspelling that the reported parameters' names carry too.
struct FPSAnalyzed {
    float AvgFrameLenght = 0.0f;
    float MaxFrameLenght = 0.0f;
    float MedianFrameLenght = 0.0f;
    float PercentileFrameLenght80 = 0.0f;
    float PercentileFrameLenght95 = 0.0f;
};

}  // namespace Halvren::Analytics
