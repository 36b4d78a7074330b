// The device output on the web: the renderer's mix goes through a ring in shared memory to an
// AudioWorklet of the page (audio-output-worklet.js), which plays it through Web Audio.
#include "engine/audio/OpenAlOutput.h"

#include <emscripten.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioRenderer.h"
#include "engine/core/Log.h"

namespace Eng::Audio {

namespace {

// The ring: interleaved stereo frames, and two frame counters that only grow, wrapping as
// 32-bit numbers (the worklet reads up to `written`, the feeder writes up to `read` +
// kRingFrames). The layout is shared with audio-output-worklet.js.
constexpr int kRingFrames = 8192;  // a power of two: positions wrap with the counters
static_assert((kRingFrames & (kRingFrames - 1)) == 0);
// What the feeder keeps queued ahead of what is heard: 3 blocks, about 70 ms.
constexpr int kAheadFrames = 3 * OpenAlOutput::kBlockFrames;

struct Ring {
    std::atomic<std::int32_t> written{0};   // 0
    std::atomic<std::int32_t> read{0};      // 4
    std::atomic<std::int32_t> underruns{0}; // 8: frames the worklet had to play as silence
    std::int32_t frames = kRingFrames;      // 12
    float samples[kRingFrames * kOutputChannels];  // 16
};
static_assert(offsetof(Ring, samples) == 16);

Ring* gRing = nullptr;

// Made on the main thread: the page's AudioContext at the mix's rate, the worklet, and the
// listeners that resume the context at the first touch, click or key (browsers start audio
// only after the visitor did something). Answers false when the browser has no Web Audio.
EM_JS(int, mobrush_audio_open, (int ring, int rate, int channels), {
    var AudioContextType = self.AudioContext || self.webkitAudioContext;
    if (!AudioContextType || typeof AudioWorkletNode === "undefined") return 0;
    var context;
    try {
        context = new AudioContextType({sampleRate: rate, latencyHint: "interactive"});
    } catch (e) {
        err("Audio: " + e);
        return 0;
    }
    var audio = Module["mobrushAudio"] = {context: context, state: context.state, frames: 0, peak: 0, failed: null};
    context.onstatechange = function() { audio.state = context.state; };
    var resume = function() { if (context.state !== "running") context.resume(); };
    ["pointerdown", "touchend", "keydown", "mousedown"].forEach(function(type) { addEventListener(type, resume, {capture: true}); });
    var url = Module["locateFile"] ? Module["locateFile"]("audio-output-worklet.js", "") : "audio-output-worklet.js";
    context.audioWorklet.addModule(url).then(function() {
        var node = new AudioWorkletNode(context, "mobrush-output", {numberOfInputs: 0, outputChannelCount: [channels]});
        node.port.onmessage = function(event) { audio.frames = event.data.frames; audio.peak = Math.max(audio.peak, event.data.peak); };
        node.port.postMessage({memory: wasmMemory, ring: ring, channels: channels});
        node.connect(context.destination);
        audio.node = node;
    }, function(error) { audio.failed = String(error); err("Audio: the output worklet failed: " + error); });
    return 1;
});

EM_JS(void, mobrush_audio_close, (), {
    var audio = Module["mobrushAudio"];
    if (!audio) return;
    if (audio.node) audio.node.disconnect();
    audio.context.close();
    Module["mobrushAudio"] = null;
});

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(AudioRenderer& renderer, std::string& failure) {
    if (gRing == nullptr) gRing = new Ring;  // lives with the page: the worklet holds its address
    gRing->written.store(0);
    gRing->read.store(0);
    if (!mobrush_audio_open(static_cast<int>(reinterpret_cast<std::uintptr_t>(gRing)), kOutputFrequency, kOutputChannels)) {
        failure = "this browser has no Web Audio worklets";
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(renderer, nullptr, nullptr, "Web Audio"));
}

OpenAlOutput::OpenAlOutput(AudioRenderer& renderer, void* device, void* context, std::string name)
    : renderer_(renderer), device_(device), context_(context), deviceName_(std::move(name)) {
    feeder_ = std::thread([this] { Feed(); });
}

OpenAlOutput::~OpenAlOutput() {
    running_.store(false);
    if (feeder_.joinable()) feeder_.join();
    mobrush_audio_close();
}

void OpenAlOutput::Feed() {
    std::vector<float> mix(static_cast<std::size_t>(kBlockFrames) * kOutputChannels);
    Ring& ring = *gRing;
    while (running_.load()) {
        const auto written = static_cast<std::uint32_t>(ring.written.load());
        const auto queued = static_cast<std::int32_t>(written - static_cast<std::uint32_t>(ring.read.load()));
        // While the context waits for the visitor's first touch nothing is read, and the ring
        // stays at what is queued: the mix resumes where it stood.
        if (queued + kBlockFrames > kAheadFrames) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        renderer_.Render(mix);
        for (int frame = 0; frame < kBlockFrames; ++frame) {
            const auto at = ((written + static_cast<std::uint32_t>(frame)) & (kRingFrames - 1)) * kOutputChannels;
            for (int c = 0; c < kOutputChannels; ++c) ring.samples[at + c] = mix[static_cast<std::size_t>(frame * kOutputChannels + c)];
        }
        ring.written.store(static_cast<std::int32_t>(written + kBlockFrames));
    }
}

}  // namespace Eng::Audio
