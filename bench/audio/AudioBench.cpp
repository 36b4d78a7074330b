// The software mix's cost per voice and output frame, against a plain summing loop.
//
//   build/release/bench/audio/mobrush_bench_audio
//
// The last line prints "ratio at 64 voices: R": the renderer's time per voice-frame over the
// baseline's. A phone mixes about 44,100 x voices frames a second; the absolute numbers are in
// the "ns/voice-frame" counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioRenderer.h"

namespace {

using namespace Eng::Audio;

// Output frames per rendered block. A frame is a left and a right sample, so the buffers hold
// 2,048 floats.
constexpr int kBlock = 1024;
// Time per voice-frame by number of voices. The last call for a count stands, and the map's order
// makes main print the largest count last.
std::map<int, double> gRenderer, gBaseline;

std::shared_ptr<const AudioClip> Sine() {
    std::vector<float> s(44100 * 4);
    // A step of 0.0628 radians is about a hundredth of a turn, so a period takes some 100 samples,
    // or about 441 Hz at this rate. The clip is four seconds of mono.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(static_cast<float>(i) * 0.0628f);
    return std::make_shared<const AudioClip>("sine", 44100, 1, std::move(s));
}

// Nanoseconds per voice and output frame since `start`, also shown as a counter.
double Report(benchmark::State& state, std::chrono::steady_clock::time_point start, int voices) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 64 voices make 64 x 1,024 = 65,536 voice-frames an iteration, so a block that takes 65.5
    // microseconds counts as about 1 ns.
    const double ns = seconds * 1e9 / (static_cast<double>(state.iterations()) * voices * kBlock);
    state.counters["ns/voice-frame"] = ns;
    return ns;
}

void BM_Renderer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    auto mixer = std::make_shared<AudioMixer>(
        AudioMixerDef{"m", {{"Master", "", 0.0f}, {"Sound", "Master", -6.0f}}, {{"sound", "Sound"}}});
    auto clip = Sine();
    AudioRenderer r;
    // Pitches go from 0.90 to 1.09 and repeat every 20 voices, so nearly all voices read the clip
    // at a rate other than its own. Looping keeps every voice playing, so the divisor in Report
    // stays true.
    for (int v = 0; v < voices; ++v)
        r.Start({.clip = clip, .volume = 0.5f, .pitch = 0.9f + 0.01f * static_cast<float>(v % 20), .loop = true,
                 .output = AudioMixerGroup::Of(mixer, "Sound")});
    std::vector<float> out(kBlock * 2);
    // Taken after the clip, mixer and voices are made, so that only rendering is counted.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        r.Render(out);
        benchmark::DoNotOptimize(out.data());
    }
    gRenderer[voices] = Report(state, start, voices);
}

void BM_Baseline(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    auto clip = Sine();
    // A bare pointer into the clip, valid because the shared pointer above lives to the end of the
    // function.
    const float* s = clip->samples().data();
    std::vector<float> out(kBlock * 2);
    // One read position per voice, all starting at zero.
    std::vector<std::size_t> at(static_cast<std::size_t>(voices));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The voices add to the buffer, so without clearing it each block would pile up on the one
        // before.
        std::fill(out.begin(), out.end(), 0.0f);
        for (int v = 0; v < voices; ++v) {
            std::size_t& i = at[static_cast<std::size_t>(v)];
            for (int f = 0; f < kBlock; ++f) {
                // One fixed gain and the same sample on both sides: no resampling and no groups,
                // just the summing that any mix needs.
                const float x = 0.25f * s[i];
                out[static_cast<std::size_t>(f) * 2] += x;
                out[static_cast<std::size_t>(f) * 2 + 1] += x;
                // Wraps after the last frame, so position 176,399 is followed by 0. The clip is
                // mono, so frames and samples count alike.
                if (++i == static_cast<std::size_t>(clip->frames())) i = 0;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    gBaseline[voices] = Report(state, start, voices);
}

// Both benchmarks take the same voice counts, because main pairs their results by that number.
BENCHMARK(BM_Renderer)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_Baseline)->Arg(4)->Arg(16)->Arg(64);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A count is printed only if its baseline ran too, which a filter can prevent.
    for (const auto& [voices, ns] : gRenderer)
        if (gBaseline.count(voices))
            std::printf("ratio at %d voices: %.2f (%.2f ns against %.2f ns per voice-frame)\n", voices,
                        ns / gBaseline[voices], ns, gBaseline[voices]);
    return 0;
}
