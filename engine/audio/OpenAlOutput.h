// The device output: OpenAL plays what the renderer mixes, fed from a thread of its own.
// Internal to the audio module; the rest of the engine goes through AudioSystem.
// NOTE: on the web the same class plays through Web Audio (web/OpenAlOutput.cpp): its feeder
// thread fills a ring in shared memory that an AudioWorklet of the page drains.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace Eng::Audio {

class AudioRenderer;

// Threads: Open and the destructor run on the main thread; the feeder thread is the only one
// that calls OpenAL after Open. It keeps kBuffers blocks of kBlockFrames queued on one
// streaming source (about 90 ms ahead of what is heard) and restarts the source when it ran
// dry. The renderer must outlive the output.
class OpenAlOutput {
public:
    static constexpr int kBuffers = 4;
    static constexpr int kBlockFrames = 1024;

    // Opens the default device; null, with `failure` saying why, when there is none or it
    // cannot play 16-bit stereo at the renderer's rate.
    static std::unique_ptr<OpenAlOutput> Open(AudioRenderer& renderer, std::string& failure);
    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    const std::string& deviceName() const { return deviceName_; }

private:
    OpenAlOutput(AudioRenderer& renderer, void* device, void* context, std::string name);
    void Feed();

    AudioRenderer& renderer_;
    [[maybe_unused]] void* device_;   // ALCdevice* (none on the web)
    [[maybe_unused]] void* context_;  // ALCcontext* (none on the web)
    std::string deviceName_;
    std::atomic<bool> running_{true};
    std::thread feeder_;
};

}  // namespace Eng::Audio
