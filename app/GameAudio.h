// Where the game's sound goes: the audio device in a window run, nowhere or a WAV file
// headless.
#pragma once

#include "app/AppOptions.h"

namespace Mobrush::App {

// Open it after the engine and finish it after the run, before the engine goes.
class GameAudio {
public:
    // A window run plays through the default audio device (without one, the mix goes on
    // silently, as headless). A headless run mixes on the frame clock; with --audio-out it
    // writes that mix to the file. Throws std::runtime_error when the file cannot be made.
    explicit GameAudio(const GameOptions& options);

    // After the run: finishes the file. Returns the process exit code: 0, or 1 when the file
    // could not be written in full (the message says why).
    int Finish();

private:
    GameOptions options_;
};

}  // namespace Mobrush::App
