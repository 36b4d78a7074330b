// End to end: a session of taps through the level loop, recorded on the real start-up, and
// its replay into a fresh data folder reaching the same save.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/session/SessionRecorder.h"
#include "app/session/SessionReplayer.h"
#include "app/session/SessionStart.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Files.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SignalBus.h"
#include "src/levels/HomeWindow.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelCompletedWindow.h"
#include "src/levels/LevelFailedWindow.h"
#include "src/levels/LevelSignals.h"
#include "src/levels/LevelState.h"
#include "src/saves/SavePacker.h"
#include "src/startup/GameStartup.h"
#include "src/ui/UiBuilder.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/UiTaps.h"

namespace Mobrush {
namespace {

using namespace Halvren::LevelBased;

// Plays a short session on one engine while it is recorded, then feeds the recording to a second
// engine and compares the two final saves as text. The taps come from the recording, but the level
// endings do not: FireScriptedEndings fires them in both runs on the same frame numbers. The
// replay can match only if its start data, clock and frame count agree with the session's, so
// these are set before the game starts. The first engine is gone before the second is made, and
// the helpers resolve from whichever container is current.
Eng::Container& Container() { return Eng::ProjectContext::Get(); }

template <class W>
W* Open() {
    for (const auto& window : Container().Resolve<Vorn::Ui::UiBuilder>()->CurrentWindows())
        if (auto* w = dynamic_cast<W*>(window.Get())) return w;
    return nullptr;
}

// Empty until the home window has started and has its label, so that a wait on the title just goes
// on during the early frames.
std::string HomeTitle() {
    HomeWindow* home = Open<HomeWindow>();
    return home && home->started() && home->levelNumber ? home->levelNumber->text() : "";
}

LevelState State() { return Container().Resolve<ILevelStateProvider>()->CurrentState(); }

// The crowds reaching zero stand in for the gameplay here: the same signal on the same frame
// in the session and in its replay, as a deterministic gameplay fires it.
struct ScriptedEnding {
    // Frame numbers as the engine counts them; 0 is left for an ending that is not wanted.
    std::int64_t completingFrame = 0;
    std::int64_t failingFrame = 0;
};

void FireScriptedEndings(Eng::Engine& engine, const ScriptedEnding& ending) {
    // The ending is copied into the hook, so a change the caller makes to its struct afterwards
    // does not reach a hook already added.
    engine.AddHook(Eng::EnginePhase::Update, 0, [&engine, ending] {
        const auto frame = engine.timeState().frameCount;
        // In the replay the hook is added before the game starts, so it runs on frames that have
        // no container yet.
        if (!Eng::ProjectContext::IsBuilt()) return;
        auto bus = Container().Resolve<Eng::SignalBus>();
        if (frame == ending.completingFrame) bus->Fire(LevelCompleting{});
        if (frame == ending.failingFrame) bus->Fire(LevelFailing{});
    });
}

// The decrypted save document, once every save on its way is written (at the engine's end).
std::string SaveDocument(const std::filesystem::path& dataDir) {
    auto bytes = Eng::Files::ReadAll(dataDir / "save.dat");
    // The test rules this text out before it compares; otherwise two runs that both saved nothing
    // would count as equal.
    if (!bytes) return "no save";
    return Vorn::Saves::SavePacker().Unpack(bytes)->dump();
}

TEST(SessionReplay, RecordedTapsThroughHomeCompleteAndFailReplayToTheSameSave) {
    // Kept apart from the session's data folder, so the recording outlives the first harness.
    Eng::Testing::TempDir files;
    const auto recordingFile = files.path() / "session.rec";
    ScriptedEnding ending;
    std::int64_t sessionFrames = 0;
    std::string sessionSave;
    std::size_t sessionLoads = 0;
    {
        Eng::Testing::EngineHarness session;
        Session::RecordingHeader header;
        header.seed = 12345;  // the harness's
        header.utcStartNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                session.clock().UtcNow().time_since_epoch()).count();
        header.frameSeconds = session.clock().frameSeconds();
        header.screen = Session::CurrentScreen();
        // Taken before StartGame, while the folder still holds what the game will start from.
        header.data = Session::CaptureStartState(session.dataDir());
        Session::SessionRecorder recorder(session.engine(), recordingFile, header);
        Content::RegisterScenes();
        Vorn::Core::StartGame(session.engine());

        // IsBuilt comes first because HomeTitle resolves from the container.
        ASSERT_TRUE(session.RunUntil([] { return Eng::ProjectContext::IsBuilt() && HomeTitle() == "Level 1"; }, 600));
        Eng::Testing::TapScreen(session, {300.0f, 900.0f});
        ASSERT_TRUE(session.RunUntil([] { return State() == LevelState::Started; }, 60));
        // Must lie ahead, as the hook compares for equality and a passed frame never matches. If
        // the level is seen as started on frame 400, the signal fires on frame 430.
        ending.completingFrame = session.engine().timeState().frameCount + 30;
        FireScriptedEndings(session.engine(), ending);
        ASSERT_TRUE(session.RunUntil([] { return Open<LevelCompletedWindow>() != nullptr; }, 300));
        session.RunFrames(20);
        Eng::Testing::TapObject(session, Open<LevelCompletedWindow>()->nextButton->gameObject());
        ASSERT_TRUE(session.RunUntil([] { return HomeTitle() == "Level 2"; }, 600));
        Eng::Testing::TapScreen(session, {800.0f, 300.0f}, 4);
        ASSERT_TRUE(session.RunUntil([] { return State() == LevelState::Started; }, 60));
        ScriptedEnding failing;
        failing.failingFrame = session.engine().timeState().frameCount + 45;
        // Kept for the replay too; the first hook holds its own copy and does not see this change.
        ending.failingFrame = failing.failingFrame;
        FireScriptedEndings(session.engine(), failing);
        ASSERT_TRUE(session.RunUntil([] { return Open<LevelFailedWindow>() != nullptr; }, 300));
        session.RunFrames(20);
        Eng::Testing::TapObject(session, Open<LevelFailedWindow>()->restartButton->gameObject());
        ASSERT_TRUE(session.RunUntil([] { return State() == LevelState::Started; }, 600));
        session.RunFrames(30);
        sessionFrames = session.engine().timeState().frameCount;
        ASSERT_TRUE(recorder.Finish());
        // Compared with the replay's count later, so no fixed number of loads is assumed.
        sessionLoads = session.capture().Count("Loading level 2 with id: main_01, area: area_01 ");
        session.Shutdown();
        sessionSave = SaveDocument(session.dataDir());
    }
    ASSERT_NE(sessionSave, "no save");
    // Completing level 1 moved the save to 2, and failing and restarting level 2 left it there.
    EXPECT_NE(sessionSave.find("\"LevelSave\":{\"Level\":2}"), std::string::npos) << sessionSave;

    const Session::Recording recording = Session::ReadRecording(recordingFile);
    EXPECT_EQ(recording.FramesToReplay(), sessionFrames);
    std::size_t recordedEvents = 0;
    for (const auto& frame : recording.frames) recordedEvents += frame.events.size();
    EXPECT_EQ(recordedEvents, 8u);  // four taps, each a press and a release

    Eng::Testing::EngineHarness replay;
    // An empty folder means that the save compared at the end was written by the replay itself.
    ASSERT_TRUE(std::filesystem::is_empty(replay.dataDir()));
    Session::RestoreStartState(replay.dataDir(), recording.header.data);
    // The recorded nanoseconds are converted to the clock's own unit, before StartGame so that no
    // start-up step reads another time.
    replay.clock().SetUtcNow(Eng::UtcTime(std::chrono::duration_cast<Eng::UtcTime::duration>(
        std::chrono::nanoseconds(recording.header.utcStartNs))));
    auto replayer = std::make_unique<Session::SessionReplayer>(replay.engine(), recording);
    // Both endings can be set up front here, since their frames are known from the session.
    FireScriptedEndings(replay.engine(), {ending.completingFrame, 0});
    FireScriptedEndings(replay.engine(), {0, ending.failingFrame});
    Content::RegisterScenes();
    Vorn::Core::StartGame(replay.engine());
    // Runs a fixed number of frames without waiting for any state, so a replay that drifts shows
    // up in the checks below.
    replay.RunFrames(static_cast<int>(recording.FramesToReplay()));
    EXPECT_EQ(replayer->eventsFed(), 8u);
    EXPECT_EQ(State(), LevelState::Started);
    EXPECT_EQ(Container().Resolve<ILevelProvider>()->CurrentLevelNumber(), 2);
    EXPECT_EQ(replay.capture().Count("Loading level 2 with id: main_01, area: area_01 "), sessionLoads);
    replayer.reset();  // before the engine it hooks into
    replay.Shutdown();
    // The same document, its save date included: the replay's clock told the same times.
    EXPECT_EQ(SaveDocument(replay.dataDir()), sessionSave);
}

}  // namespace
}  // namespace Mobrush
