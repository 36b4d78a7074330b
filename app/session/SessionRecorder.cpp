// Recording a session.
#include "app/session/SessionRecorder.h"

#include <stdexcept>

#include "app/session/SessionReplayer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace Mobrush::Session {

ScreenSize CurrentScreen() { return {Eng::Screen::Width(), Eng::Screen::Height(), Eng::Screen::Dpi()}; }

SessionRecorder::SessionRecorder(Eng::Engine& engine, const std::filesystem::path& file, RecordingHeader header)
    : engine_(engine), lastStep_(header.frameSeconds), lastScreen_(header.screen) {
    if (engine.virtualClock() == nullptr) throw std::logic_error("a session is recorded on a virtual clock");
    writer_ = std::make_unique<RecordingWriter>(file, header);
    Eng::Input::Devices().SetEventObserver([this](const Eng::Input::DeviceEvent& event) {
        current_.frame = engine_.timeState().frameCount;
        current_.events.push_back(event);
    });
    // After the window's event polling (which may change the screen), before the input update.
    beginHook_ = engine.AddHook(Eng::EnginePhase::EarlyUpdate, kSessionFrameOrder, [this] { BeginFrame(); });
    endHook_ = engine.AddHook(Eng::EnginePhase::EndOfFrame, kSessionEndOfFrameOrder, [this] { EndFrame(); });
}

SessionRecorder::~SessionRecorder() { Finish(); }

void SessionRecorder::BeginFrame() {
    current_ = FrameRecord{};
    current_.frame = engine_.timeState().frameCount;
    const double step = engine_.virtualClock()->frameSeconds();
    // NOTE: compared by bits: the replay must add exactly this double.
    if (step != lastStep_) {
        current_.frameSeconds = step;
        lastStep_ = step;
    }
    const ScreenSize screen = CurrentScreen();
    if (!(screen == lastScreen_)) {
        current_.screen = screen;
        lastScreen_ = screen;
    }
}

void SessionRecorder::EndFrame() {
    if (failed_) return;
    try {
        writer_->WriteFrame(current_);
    } catch (const std::exception& error) {
        // Said once; the session goes on unrecorded rather than stopping the game.
        failed_ = true;
        Eng::Log::Error(std::string("<color=red>Recording stopped: ") + error.what() + "</color>");
    }
    current_ = FrameRecord{};
}

bool SessionRecorder::Finish() {
    if (finished_) return !failed_;
    finished_ = true;
    Eng::Input::Devices().SetEventObserver({});
    engine_.RemoveHook(beginHook_);
    engine_.RemoveHook(endHook_);
    if (failed_) return false;
    try {
        // Events taken by an update whose frame did not reach its end (the last one).
        if (!current_.events.empty()) writer_->WriteFrame(current_);
        writer_->WriteEnd(engine_.timeState().frameCount);
        return true;
    } catch (const std::exception& error) {
        failed_ = true;
        Eng::Log::Error(std::string("<color=red>Recording not finished: ") + error.what() + "</color>");
        return false;
    }
}

}  // namespace Mobrush::Session
