// The scripted player's forecast of the track.
#include "src/autoplay/TrackForecast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Halvren::Mobrush::Autoplay {

namespace {

using Choices::Operation;

// Counts beyond this are all the same to the forecast (and to the 32-bit store).
constexpr std::int64_t kCountLimit = std::numeric_limits<std::int32_t>::max();

// Predicts both crowds' counts by running each through the gates ahead of it. Forecast calls
// RunLane once per lane, which feeds the count from slot to slot through ApplyChoice, while
// WithChoice builds the track as it would be after a tap, so that callers can compare the two.
// Counts travel as doubles because averaged samples can be fractional, but each slot rounds its
// input to a whole number first, so 10.5 enters as 11.
double Apply(const PlainChoice& choice, double count) {
    return static_cast<double>(ApplyChoice(choice, static_cast<std::int64_t>(std::llround(count))));
}

// Averages the results, not the choices: at 20, plus 10 and times 3 give 30 and 60, so 45. The
// samples must not be empty, which RunLane checks before calling.
double MeanEffect(const std::vector<PlainChoice>& samples, double count) {
    double sum = 0.0;
    for (const PlainChoice& sample : samples) sum += Apply(sample, count);
    return sum / static_cast<double>(samples.size());
}

// Who fills a slot with choices: the player writes the positive slots of its own lane and the
// negative slots of the bot's; the bot the other two.
bool BotFills(CharacterType lane, bool positiveSlot) { return (lane == CharacterType::Bot) == positiveSlot; }

double RunLane(const TrackSnapshot& track, CharacterType lane, double count, const BotPicks& bot) {
    for (const GateSnapshot& gate : track.gates) {
        const LaneView& view = gate.Lane(lane);
        // The current count already includes this pair's effect, so applying it again would count
        // it twice.
        if (view.passed) continue;
        // The order changes the result: from 20, plus 10 and then divide by 2 gives 15, the other
        // way round 20.
        for (const bool positive : {true, false}) {
            const SlotView& slot = positive ? view.positive : view.negative;
            const auto& samples = positive ? bot.positive : bot.negative;
            if (!slot.set && BotFills(lane, positive) && !samples.empty())
                count = MeanEffect(samples, count);
            else
                count = Apply(slot.content, count);
        }
    }
    return count;
}

}  // namespace

std::int64_t ApplyChoice(const PlainChoice& choice, std::int64_t count) {
    const std::int64_t n = choice.number;
    std::int64_t after = count;
    switch (choice.operation) {
        case Operation::Plus: after = count + n; break;
        // Limits what is taken to between 0 and the count: 5 minus 8 leaves 0, and a negative
        // number takes nothing. The inner max keeps the upper bound from falling below the lower,
        // which std::clamp requires.
        case Operation::Subtract: after = count - std::clamp<std::int64_t>(n, 0, std::max<std::int64_t>(count, 0)); break;
        case Operation::Multiply: after = count * n; break;
        // Whole division drops the remainder, so 7 divided by 2 leaves 3.
        case Operation::Divide: after = n == 0 ? 0 : count / n; break;
    }
    return std::clamp<std::int64_t>(after, 0, kCountLimit);
}

std::optional<std::size_t> LandingGate(const TrackSnapshot& track, const PlainChoice& choice, CharacterType chooser) {
    const bool positive = Choices::IsPositive(choice.operation);
    const CharacterType lane = positive ? chooser : Opposite(chooser);
    for (std::size_t i = 0; i < track.gates.size(); ++i) {
        const LaneView& view = track.gates[i].Lane(lane);
        if (!(positive ? view.positive : view.negative).set) return i;
    }
    return std::nullopt;
}

// Takes the track by value and edits that copy, so one snapshot can be tried with many options in
// turn.
TrackSnapshot WithChoice(TrackSnapshot track, const PlainChoice& choice, CharacterType chooser) {
    const auto at = LandingGate(track, choice, chooser);
    if (!at) return track;
    const bool positive = Choices::IsPositive(choice.operation);
    LaneView& lane = track.gates[*at].Lane(positive ? chooser : Opposite(chooser));
    SlotView& slot = positive ? lane.positive : lane.negative;
    slot.content = choice;
    slot.set = true;
    return track;
}

Outcome Forecast(const TrackSnapshot& track, const BotPicks& bot) {
    Outcome outcome;
    outcome.player = RunLane(track, CharacterType::Player, static_cast<double>(track.playerCount), bot);
    outcome.bot = RunLane(track, CharacterType::Bot, static_cast<double>(track.botCount), bot);
    return outcome;
}

}  // namespace Halvren::Mobrush::Autoplay
