// Plays a recorded session's input, clock steps and screen back into a running engine.
#pragma once

#include <cstddef>

#include "app/session/SessionRecording.h"
#include "engine/core/Engine.h"

namespace Mobrush::Session {

// Where recorder and replayer run in a frame: EarlyUpdate after the window's polling and
// before the input update; EndOfFrame after everything else of the frame.
inline constexpr int kSessionFrameOrder = 90;
inline constexpr int kSessionEndOfFrameOrder = 100000;

// Attach after the engine is made (on a virtual clock, its UTC start and the recorded seed
// already applied by the caller) and before its first frame; then run
// recording.FramesToReplay() frames. Each frame gets the recorded clock step before it
// begins, and the recorded events fed to the input devices before its input update, as the
// session's devices took them. The recording must outlive the replayer, which must go before
// the engine.
class SessionReplayer {
public:
    SessionReplayer(Eng::Engine& engine, const Recording& recording);
    ~SessionReplayer();
    SessionReplayer(const SessionReplayer&) = delete;
    SessionReplayer& operator=(const SessionReplayer&) = delete;

    // How many input events were fed so far.
    std::size_t eventsFed() const { return eventsFed_; }

private:
    void BeginFrame();
    void EndFrame();

    Eng::Engine& engine_;
    const Recording& recording_;
    std::size_t next_ = 0;
    std::size_t eventsFed_ = 0;
    Eng::HookHandle beginHook_;
    Eng::HookHandle endHook_;
};

// Makes the screen `screen` (the whole of it safe), as a platform does.
void ApplyScreen(const ScreenSize& screen);

}  // namespace Mobrush::Session
