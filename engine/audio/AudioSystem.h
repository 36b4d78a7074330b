// The audio of one running engine: its renderer, its mixers and where the mix goes.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRenderer.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Engine.h"

namespace Eng::Audio {

class OpenAlOutput;

// One per engine, made on first use (the first audio source that plays, or the program
// choosing its output). Main thread only; the renderer it owns is shared with the output
// thread (see AudioRenderer).
//
// Outputs:
// - software (the default, and what headless runs and tests use): at the start of every
//   frame the renderer mixes up to the engine's unscaled time since this system was made,
//   on the real or the virtual clock, so sounds start, end and are removed exactly as the
//   frames' time says, without any sound card. CaptureTo writes that mix to a WAV file.
// - device (OpenDevice): OpenAL plays the mix in real time, fed from its own thread; the
//   frame clock no longer drives the renderer. Without a device it stays on the software
//   output and says so in the log.
class AudioSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The running engine's audio, made on first use.
    static AudioSystem& Current();
    // Null when none was made for the running engine (or no engine runs).
    static AudioSystem* TryCurrent();

    AudioRenderer& renderer() { return renderer_; }

    // The mixer asset at `path` ("Audio/GameMixer"), loaded once per engine so that every
    // source routed to it shares its parameters; null (and an error in the log) when it is
    // missing or malformed.
    std::shared_ptr<AudioMixer> LoadMixer(const std::string& path);

    // Plays through the default OpenAL device. False when none could be opened (logged as a
    // warning); mixing then goes on in software, silently. Ends any capture.
    bool OpenDevice();
    bool deviceOpen() const { return device_ != nullptr; }
    // Writes everything the software output mixes from now on to `file` (16-bit stereo at
    // 44.1 kHz). Throws std::runtime_error when the file cannot be made, std::logic_error
    // when a device plays the mix.
    void CaptureTo(const std::filesystem::path& file);
    // Ends the capture, mending the file's header; throws std::runtime_error when it could
    // not be written in full. Returns the seconds written (0 without a capture).
    double FinishCapture();

    // The engine is going away: the output stops, a capture is finished (errors logged), and
    // later calls to play are refused (scene objects destroyed after this still stop theirs).
    void Shutdown();
    bool isShutDown() const { return shutDown_; }

private:
    void MixToNow();

    Engine& engine_;
    double origin_;  // the engine's unscaled time when this system was made
    AudioRenderer renderer_;
    std::map<std::string, std::shared_ptr<AudioMixer>> mixers_;
    std::unique_ptr<OpenAlOutput> device_;
    std::unique_ptr<WavWriter> capture_;
    HookHandle hook_;
    std::vector<float> scratch_;
    bool shutDown_ = false;
};

}  // namespace Eng::Audio
