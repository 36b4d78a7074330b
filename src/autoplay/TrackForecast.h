// What the scripted player sees of the track: the counts and the gates still ahead of each
// crowd, and where that leads once the crowds have run through them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "src/gameplay/choices/Operation.h"
#include "src/levels/Character.h"

namespace Halvren::Mobrush::Autoplay {

// A choice as a button shows it.
struct PlainChoice {
    Choices::Operation operation = Choices::Operation::Plus;
    std::int32_t number = 0;
};

// One booster slot: what it will apply, and whether a choice was written into it (or the gate
// was closed), so that nothing can be placed there any more.
struct SlotView {
    PlainChoice content;
    bool set = false;
};

// One lane of one gate.
struct LaneView {
    SlotView positive;
    SlotView negative;
    // Its pair has been run through (its trigger is off): it changes nothing any more.
    bool passed = false;
};

struct GateSnapshot {
    LaneView player;
    LaneView bot;
    const LaneView& Lane(CharacterType type) const { return type == CharacterType::Player ? player : bot; }
    LaneView& Lane(CharacterType type) { return type == CharacterType::Player ? player : bot; }
};

// The counts and the gates in fill order.
struct TrackSnapshot {
    std::int64_t playerCount = 0;
    std::int64_t botCount = 0;
    std::vector<GateSnapshot> gates;
};

// The bot's likely picks: equally likely samples of what its next decisions put on the track.
struct BotPicks {
    std::vector<PlainChoice> positive;
    std::vector<PlainChoice> negative;
    bool empty() const { return positive.empty() && negative.empty(); }
};

struct Outcome {
    double player = 0.0;
    double bot = 0.0;
    double Margin() const { return player - bot; }
};

// A count after a slot: the booster commands' arithmetic (a divisor of 0 takes everything,
// a subtraction never goes below 0), in 64 bits.
std::int64_t ApplyChoice(const PlainChoice& choice, std::int64_t count);

// The gate a choice made by `chooser` lands on (a positive one in the chooser's lane, a
// negative one in the other's; the first gate whose slot is free), or none.
std::optional<std::size_t> LandingGate(const TrackSnapshot& track, const PlainChoice& choice, CharacterType chooser);

// The track with the choice written where it lands (unchanged when it lands nowhere).
TrackSnapshot WithChoice(TrackSnapshot track, const PlainChoice& choice, CharacterType chooser);

// The counts once both crowds have run through every pair still ahead of them, positive slot
// first. Slots already set apply what they hold. A free slot applies its content, except a
// free slot the bot fills (the positive ones of its own lane, the negative ones of the
// player's) when `bot` has samples: that slot applies the mean of the samples' effects.
Outcome Forecast(const TrackSnapshot& track, const BotPicks& bot = {});

}  // namespace Halvren::Mobrush::Autoplay
