// The scripted player: plays the running game through its real UI, as a finger would.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/di/SignalBus.h"
#include "engine/input/ListenerList.h"
#include "src/autoplay/RunReport.h"
#include "src/autoplay/Strategies.h"

namespace Eng {
class GameObject;
}

namespace Halvren::Mobrush::Autoplay {

struct AutoPlayOptions {
    Strategy strategy = Strategy::Expert;
    // Seeds the player's own random source (the random strategy, the expert's view of the
    // bot). The game's sources are seeded by the program, not here.
    std::uint32_t seed = 0;
    // Stop once this many levels have ended and their window has been answered; none: play on.
    std::optional<int> levels;
    // Where the run's report is written (after every ended level and when the run stops);
    // empty: nowhere.
    std::filesystem::path runReport;
};

// Attached to an engine that runs the game's start-up (Vorn::Core::StartGame), it watches the
// screen every frame and taps what a player would, through the touch screen device, in the
// frame's input phase before the input update (so the UI routes its taps like a finger's):
//   the home window's start control, once the window has settled;
//   the choice buttons on the game window's panel, as its strategy picks them, one tap at a
//     finger's pace, only on a button that is on screen, still usable, standing still and
//     topmost under the point;
//   "Next" on the completed window and "Restart" on the failed one.
// It finds all of them through the UI builder's open windows; it reads the gates and counts as
// the screen shows them, for its strategy. Each tap presses in one frame and lifts in the next.
// Alongside it keeps the run report: a level is recorded from LevelStarted to LevelCompleting
// (won) or LevelFailing (lost). Once `levels` levels have ended and their window's button
// fired LevelCompleted or LevelFailed, it waits a few frames (the level's save is scheduled by
// then), writes the report and asks the engine to quit (Finished() is then true).
// Main thread; construct after StartGame and let it go before the engine.
class AutoPlayer {
public:
    AutoPlayer(Eng::Engine& engine, AutoPlayOptions options);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // The level limit was reached and the engine was asked to quit.
    bool Finished() const { return finished_; }
    const RunReport& Report() const { return report_; }
    // Writes the report to `runReport` (nothing without one) with the frames run so far and
    // `stop` ("levels", "frames", "quit"); a failure is logged, not thrown.
    void WriteReport(const std::string& stop);

private:
    struct Target {
        Eng::Vec2 point;
        int gapFrames = 0;
        bool isChoice = false;
    };

    void Step();
    void Attach();
    std::optional<Target> FindTarget();
    std::optional<Target> WindowButton(const Eng::GameObject* window, const Eng::GameObject* button);
    std::optional<Target> ChoiceTarget(const Eng::GameObject& gameWindow);
    BotPicks SampleBot();
    TrackSnapshot ReadTrack() const;
    bool IsTopmostAt(const Eng::GameObject& button, Eng::Vec2 point) const;
    void OnLevelStarted();
    void OnLevelEnded(bool won);
    void OnLevelAnswered();

    Eng::Engine& engine_;
    AutoPlayOptions options_;
    std::unique_ptr<ChoicePicker> picker_;
    std::mt19937 botRandom_;
    Eng::HookHandle hook_;
    bool attached_ = false;
    std::vector<Eng::ScopedSignalSubscription> subscriptions_;
    std::uint64_t boosterListener_ = 0;

    bool fingerDown_ = false;
    Eng::Vec2 fingerAt_{0.0f, 0.0f};
    int cooldown_ = 0;
    std::optional<int> stopIn_;
    bool finished_ = false;
    // The frame each window (by instance id) was first seen, and each button's last centre.
    std::map<std::uint64_t, std::int64_t> windowSeen_;
    std::map<std::uint64_t, Eng::Vec2> lastCentre_;

    RunReport report_;
    std::optional<LevelRun> current_;
    std::set<std::int32_t> gatesFilled_;  // ids of the current level's gates given a choice
    double startedAt_ = 0.0;
    bool ended_ = false;
    int answered_ = 0;
};

}  // namespace Halvren::Mobrush::Autoplay
