// Opening the game's audio output.
#include "app/GameAudio.h"

#include <cstdio>
#include <exception>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace Mobrush::App {

// Keeps its own copy of the options, because Finish needs the file name after the run.
GameAudio::GameAudio(const GameOptions& options) : options_(options) {
    auto& audio = Eng::Audio::AudioSystem::Current();
    if (!options.headless) {
        audio.OpenDevice();
        return;
    }
    if (!options.audioOut.empty()) audio.CaptureTo(options.audioOut);
}

// Without --audio-out there is no capture to end. A failure to finish the file becomes a message
// and code 1 instead of an exception, so RunGame can still finish the display.
int GameAudio::Finish() {
    if (options_.audioOut.empty()) return 0;
    try {
        const double seconds = Eng::Audio::AudioSystem::Current().FinishCapture();
        Eng::Log::Info("Audio: wrote " + std::to_string(seconds) + " s of sound to " + options_.audioOut);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mobrush: cannot write the sound to %s: %s\n", options_.audioOut.c_str(), e.what());
        return 1;
    }
}

}  // namespace Mobrush::App
