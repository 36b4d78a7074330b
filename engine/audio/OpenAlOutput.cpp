// Feeding OpenAL from the renderer.
#include "engine/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioRenderer.h"
#include "engine/core/Log.h"

namespace Eng::Audio {

// Streams the renderer's mix to an OpenAL device from a background thread. Open acquires the
// device, then a context on it, and the constructor starts the thread that runs Feed. Feed mixes a
// block, turns it into 16-bit samples and queues it, then refills each buffer as the device
// finishes it, so playback sets the pace of the renderer. The destructor ends that thread before
// it releases the context and the device.
std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(AudioRenderer& renderer, std::string& failure) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        failure = "no audio device could be opened";
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FREQUENCY, kOutputFrequency, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        failure = "the audio device refused a context (error " + std::to_string(alcGetError(device)) + ")";
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(renderer, device, context, name ? name : "OpenAL"));
}

OpenAlOutput::OpenAlOutput(AudioRenderer& renderer, void* device, void* context, std::string name)
    : renderer_(renderer), device_(device), context_(context), deviceName_(std::move(name)) {
    feeder_ = std::thread([this] { Feed(); });
}

OpenAlOutput::~OpenAlOutput() {
    running_.store(false);
    // Feed calls OpenAL until it returns, so the context must outlive the thread.
    if (feeder_.joinable()) feeder_.join();
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlOutput::Feed() {
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    ALuint source = 0;
    ALuint buffers[kBuffers] = {};
    alGenSources(1, &source);
    alGenBuffers(kBuffers, buffers);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("<color=red>Audio: OpenAL could not make its streaming source; the device stays silent</color>");
        return;
    }
    std::vector<float> mix(static_cast<std::size_t>(kBlockFrames) * kOutputChannels);
    std::vector<std::int16_t> pcm(mix.size());
    auto fill = [&](ALuint buffer) {
        renderer_.Render(mix);
        for (std::size_t i = 0; i < mix.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
        // OpenAL copies the samples here, so one pcm array serves all the buffers.
        alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     kOutputFrequency);
        alSourceQueueBuffers(source, 1, &buffer);
    };
    // Queues every buffer before playback starts: 4 * 1024 frames at 44.1 kHz is about 93 ms of
    // sound.
    for (ALuint b : buffers) fill(b);
    alSourcePlay(source);

    while (running_.load()) {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            fill(buffer);
        }
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // A feeder that fell behind (the machine was busy) lets the source run dry; it stops
        // and must be started again once it has sound queued.
        if (state != AL_PLAYING) alSourcePlay(source);
        // One block lasts about 23 ms, so a 5 ms sleep looks several times per block.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    alSourceStop(source);
    // Detaching empties the queue; OpenAL refuses to delete buffers still attached to a source.
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    alDeleteBuffers(kBuffers, buffers);
}

}  // namespace Eng::Audio
