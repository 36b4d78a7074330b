// How the scripted player picks its choices.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "src/autoplay/TrackForecast.h"
#include "src/gameplay/choices/ChooseGenerator.h"
#include "src/gameplay/choices/OperationSettings.h"

namespace Halvren::Mobrush::Autoplay {

// idle: never taps a choice. random: a random button now and then. greedy: the choice whose
// gate leaves its own crowd biggest after the gates (then the bot's smallest). expert: the
// choice that leaves its crowd furthest ahead of the bot's, with the slots the bot has still to
// fill weighed by the bot's likely picks.
enum class Strategy { Idle, Random, Greedy, Expert };

// "idle", "random", "greedy", "expert"; none for anything else.
std::optional<Strategy> ParseStrategy(std::string_view name);
std::string_view StrategyName(Strategy strategy);

// Decides which of the buttons on show to tap. Every random draw comes from its own source,
// seeded by the run's seed, never from the game's.
class ChoicePicker {
public:
    virtual ~ChoicePicker() = default;
    // The index in `options` to tap now, or none to wait and look again later.
    virtual std::optional<std::size_t> Pick(const TrackSnapshot& track, const std::vector<PlainChoice>& options) = 0;
    // How many frames to leave before the next look after a tap: a finger's pace.
    virtual int GapFrames() { return 12; }
};

// Samples of the bot's next picks for the expert, made on demand.
using BotPicksSource = std::function<BotPicks()>;

// `botPicks` is asked by the expert only.
std::unique_ptr<ChoicePicker> MakePicker(Strategy strategy, std::uint32_t seed, BotPicksSource botPicks = {});

// What the bot's next decisions are likely to put on the track: `samples` decisions made the
// way the bot makes them (ChooseGenerator): `candidates` pairs drawn from
// the operation ranges, ranked by the bot's own estimation at the counts of now, one of each
// side taken from the better half with probability (difficulty + 1) / 10. The draws use
// `random`, so that the game's own random source is left as it is.
BotPicks SampleBotPicks(const Choices::ChooseGenerator& generator, const std::vector<Choices::OperationRange>& ranges,
                        int candidates, int difficulty, std::mt19937& random, int samples);

}  // namespace Halvren::Mobrush::Autoplay
