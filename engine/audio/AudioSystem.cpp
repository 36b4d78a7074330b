// The engine's audio: software mixing on the frame clock, or OpenAL.
#include "engine/audio/AudioSystem.h"

#include <cmath>
#include <stdexcept>

#include "engine/async/EngineLocal.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Eng::Audio {

namespace {
// Mixed in pieces of this many frames, so a long frame (a hitch on the real clock) does not
// need a buffer of its own size.
constexpr int kChunkFrames = 4096;
}  // namespace

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), origin_(engine.timeState().unscaledTime) {
    scratch_.resize(static_cast<std::size_t>(kChunkFrames) * kOutputChannels);
    // Before anything of the frame runs, so a sound started in a frame's updates begins at
    // that frame's time with the next frame's mix.
    hook_ = engine.AddHook(EnginePhase::EarlyUpdate, -1000, [this] { MixToNow(); });
}

AudioSystem::~AudioSystem() { Shutdown(); }

AudioSystem& AudioSystem::Current() { return EngineLocal<AudioSystem>::Get(); }
AudioSystem* AudioSystem::TryCurrent() { return EngineLocal<AudioSystem>::TryGet(); }

void AudioSystem::MixToNow() {
    if (device_ || shutDown_) return;
    const double seconds = engine_.timeState().unscaledTime - origin_;
    const auto target = static_cast<std::int64_t>(std::llround(seconds * kOutputFrequency));
    std::int64_t left = target - renderer_.position();
    while (left > 0) {
        const int frames = static_cast<int>(std::min<std::int64_t>(left, kChunkFrames));
        std::span<float> chunk(scratch_.data(), static_cast<std::size_t>(frames) * kOutputChannels);
        renderer_.Render(chunk);
        if (capture_) capture_->Write(chunk);
        left -= frames;
    }
}

std::shared_ptr<AudioMixer> AudioSystem::LoadMixer(const std::string& path) {
    if (auto it = mixers_.find(path); it != mixers_.end()) return it->second;
    std::shared_ptr<AudioMixer> mixer;
    try {
        auto asset = Resources::LoadJson(path);
        if (!asset) {
            Log::Error("No audio mixer at the resource path " + path);
            return nullptr;
        }
        const auto slash = path.rfind('/');
        mixer = AudioMixer::FromJson(slash == std::string::npos ? path : path.substr(slash + 1), *asset);
    } catch (const std::exception& e) {
        Log::Error("Cannot load the audio mixer " + path + ": " + e.what());
        return nullptr;
    }
    mixers_[path] = mixer;
    return mixer;
}

bool AudioSystem::OpenDevice() {
    if (device_) return true;
    if (shutDown_) return false;
    std::string failure;
    auto device = OpenAlOutput::Open(renderer_, failure);
    if (!device) {
        Log::Warning("<color=yellow>Audio: " + failure + "; sound is mixed in software without output</color>");
        return false;
    }
    if (capture_) {
        Log::Warning("<color=yellow>Audio: the capture to " + capture_->path().string() +
                     " ends, the device plays the mix now</color>");
        FinishCapture();
    }
    // The device's clock drives the renderer from here on; the frames no longer do.
    device_ = std::move(device);
    Log::Info("Audio: playing through " + device_->deviceName());
    return true;
}

void AudioSystem::CaptureTo(const std::filesystem::path& file) {
    if (device_) throw std::logic_error("the audio plays through a device; only the software mix can be captured");
    if (capture_) FinishCapture();
    capture_ = std::make_unique<WavWriter>(file, kOutputFrequency, kOutputChannels);
}

double AudioSystem::FinishCapture() {
    if (!capture_) return 0.0;
    auto capture = std::move(capture_);
    const double seconds = static_cast<double>(capture->framesWritten()) / kOutputFrequency;
    capture->Close();
    return seconds;
}

void AudioSystem::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    engine_.RemoveHook(hook_);
    device_.reset();
    try {
        FinishCapture();
    } catch (const std::exception& e) {
        Log::Error(std::string("Audio: ") + e.what());
    }
    renderer_.StopAll();
}

}  // namespace Eng::Audio
