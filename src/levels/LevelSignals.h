// The fifteen level signals, in the order the level module declares them. Every step of a
// level's life is one of them.
#pragma once

#include <memory>
#include <tuple>

#include "src/levels/Level.h"

namespace Halvren::LevelBased {

// Go to the home screen with the current level prepared.
struct SwitchingToHome {};
// The level is to be placed in the scene.
struct PrepareLevel {
    std::shared_ptr<const Level> level;
    // Offers `level` to the commands of the signal's flow, which ask for a Level.
    // NOTE: a Level has no mutators, so offering it without const changes nothing.
    auto Members() const { return std::make_tuple(std::const_pointer_cast<Level>(level)); }
};
// The level is placed and its loading delay has passed.
struct LevelReadyToStart {
    std::shared_ptr<const Level> level;
    // As PrepareLevel's.
    auto Members() const { return std::make_tuple(std::const_pointer_cast<Level>(level)); }
};
// Prepare the current level and start it without the home screen.
struct SkippingHome {};
// The home screen is skipped; start the level on the next frame.
struct SwitchingToGame {};
// Play begins.
struct LevelStarted {};
// The bot's crowd is gone; the level is being completed.
struct LevelCompleting {};
// The player confirmed the completion.
struct LevelCompleted {};
// The crowds reached the finish.
struct LevelFinish {};
// A failure that may be revived.
struct ProcessFail {};
// Restart the current level (debug).
struct LevelRestarting {};
// The player's crowd is gone; the level is being failed.
struct LevelFailing {};
// The player confirmed the failure.
struct LevelFailed {};
// Play stops (on completing, failing and restarting).
struct LevelEnding {};
// The level is over and cleaned up.
struct LevelEnded {};

}  // namespace Halvren::LevelBased
