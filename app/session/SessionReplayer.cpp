// Replaying a session.
#include "app/session/SessionReplayer.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/input/InputSystem.h"

namespace Mobrush::Session {

// Plays a recording into an engine through two hooks per frame that share one cursor, next_. The
// constructor sets up the screen and the step of frame 1. At the start of a frame the begin hook
// uses up the record whose number matches; at its end the other hook looks ahead for a step
// change. Frames must therefore be run from 1 without skipping, or the cursor stops at a missed
// record.
void ApplyScreen(const ScreenSize& screen) {
    Eng::Screen::Set(screen.width, screen.height, screen.dpi);
    Eng::Screen::SetSafeArea({0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)});
}

SessionReplayer::SessionReplayer(Eng::Engine& engine, const Recording& recording)
    : engine_(engine), recording_(recording) {
    Eng::VirtualClock* clock = engine.virtualClock();
    if (clock == nullptr) throw std::logic_error("a session is replayed on a virtual clock");
    ApplyScreen(recording.header.screen);
    const auto& frames = recording.frames;
    // The end hook can only prepare a following frame, so a step recorded on frame 1 has to be
    // taken here.
    const bool firstHasStep = !frames.empty() && frames.front().frame == 1 && frames.front().frameSeconds;
    clock->SetFrameSeconds(firstHasStep ? *frames.front().frameSeconds : recording.header.frameSeconds);
    beginHook_ = engine.AddHook(Eng::EnginePhase::EarlyUpdate, kSessionFrameOrder, [this] { BeginFrame(); });
    endHook_ = engine.AddHook(Eng::EnginePhase::EndOfFrame, kSessionEndOfFrameOrder, [this] { EndFrame(); });
}

SessionReplayer::~SessionReplayer() {
    engine_.RemoveHook(beginHook_);
    engine_.RemoveHook(endHook_);
}

void SessionReplayer::BeginFrame() {
    const auto& frames = recording_.frames;
    if (next_ >= frames.size() || frames[next_].frame != engine_.timeState().frameCount) return;
    // With records for frames 1 and 5, frames 2 to 4 return above and leave the cursor waiting on
    // 5.
    const FrameRecord& record = frames[next_++];
    // The screen goes first, as event positions are pixels of it.
    if (record.screen) ApplyScreen(*record.screen);
    for (const Eng::Input::DeviceEvent& event : record.events) {
        Eng::Input::Devices().Feed(event);
        ++eventsFed_;
    }
}

void SessionReplayer::EndFrame() {
    // The next frame's step must be in place before that frame begins.
    const auto& frames = recording_.frames;
    if (next_ < frames.size() && frames[next_].frame == engine_.timeState().frameCount + 1 &&
        frames[next_].frameSeconds) {
        engine_.virtualClock()->SetFrameSeconds(*frames[next_].frameSeconds);
    }
}

}  // namespace Mobrush::Session
