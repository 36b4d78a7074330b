// Records a running session: its input, its clock steps and its screen, frame by frame.
#pragma once

#include <filesystem>
#include <memory>

#include "app/session/SessionRecording.h"
#include "engine/core/Engine.h"

namespace Mobrush::Session {

// Attach after the engine is made and before its first frame; the engine must run on a
// virtual clock (fixed steps headless, real-time steps in a window), whose steps are what a
// replay gives its own clock. Every input event is recorded in the frame whose input update
// takes it, so a replay that feeds it before that frame's update gives the devices the same
// sequence. Finish (or the destructor) writes the end; the recorder must go before the engine.
class SessionRecorder {
public:
    // Writes the header at once. Throws std::runtime_error when the file cannot be written
    // and std::logic_error when the engine does not run on a virtual clock.
    SessionRecorder(Eng::Engine& engine, const std::filesystem::path& file, RecordingHeader header);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Writes what is pending and the end line with the frames run so far; stops recording.
    // False (and a logged error) when the file could not be written.
    bool Finish();

private:
    void BeginFrame();
    void EndFrame();

    Eng::Engine& engine_;
    std::unique_ptr<RecordingWriter> writer_;
    FrameRecord current_;
    double lastStep_;
    ScreenSize lastScreen_;
    Eng::HookHandle beginHook_;
    Eng::HookHandle endHook_;
    bool failed_ = false;
    bool finished_ = false;
};

// The screen as the engine knows it now.
ScreenSize CurrentScreen();

}  // namespace Mobrush::Session
