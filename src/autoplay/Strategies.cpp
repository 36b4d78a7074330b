// The scripted player's strategies.
#include "src/autoplay/Strategies.h"

#include <algorithm>
#include <array>
#include <string>

namespace Halvren::Mobrush::Autoplay {

namespace {

using Choices::Operation;

// Maps strategy names to pickers and holds the rules by which each picker chooses a button. The
// greedy and expert pickers share Best, which scores the track as it stands and then once per
// option with that option written in, using Forecast for the numbers. The expert also asks its
// source for samples of the bot's picks; SampleBotPicks makes such samples from a generator, the
// operation ranges and a random source supplied by its caller.
constexpr std::array<std::pair<Strategy, std::string_view>, 4> kNames{{
    {Strategy::Idle, "idle"},
    {Strategy::Random, "random"},
    {Strategy::Greedy, "greedy"},
    {Strategy::Expert, "expert"},
}};

class IdlePicker final : public ChoicePicker {
public:
    std::optional<std::size_t> Pick(const TrackSnapshot&, const std::vector<PlainChoice>&) override { return std::nullopt; }
};

class RandomPicker final : public ChoicePicker {
public:
    explicit RandomPicker(std::uint32_t seed) : random_(seed) {}
    std::optional<std::size_t> Pick(const TrackSnapshot&, const std::vector<PlainChoice>& options) override {
        // Must come before the draw: with an empty list, size minus one would wrap round to a huge
        // index.
        if (options.empty()) return std::nullopt;
        return std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random_);
    }
    // A quarter of a second to a second and a quarter between taps.
    int GapFrames() override { return std::uniform_int_distribution<int>(15, 75)(random_); }

private:
    std::mt19937 random_;
};

// Taps the best-scoring option unless every option scores below leaving the track as it is
// (a choice can be worse than the slot content it replaces): then it waits until the gates
// ahead have changed.
template <class Score>
std::optional<std::size_t> Best(const TrackSnapshot& track, const std::vector<PlainChoice>& options, Score score) {
    std::optional<std::size_t> best;
    auto bestScore = score(track);
    const auto baseline = bestScore;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const auto value = score(WithChoice(track, options[i], CharacterType::Player));
        // The first pick need only match the baseline, while later ones must beat the best so far,
        // so ties keep the lowest index. With a baseline of 10, scores 10, 10, 12 pick index 0 and
        // then 2; scores 9 and 8 pick nothing. An option that lands nowhere scores exactly the
        // baseline and so can still be picked.
        if (!best ? !(value < baseline) : bestScore < value) {
            best = i;
            bestScore = value;
        }
    }
    return best;
}

// Forecasts without bot samples, so free slots the bot would fill count with the content they hold
// now.
class GreedyPicker final : public ChoicePicker {
public:
    std::optional<std::size_t> Pick(const TrackSnapshot& track, const std::vector<PlainChoice>& options) override {
        return Best(track, options, [](const TrackSnapshot& t) {
            const Outcome o = Forecast(t);
            // Its own crowd first; the bot's smaller crowd only breaks ties.
            return std::pair{o.player, -o.bot};
        });
    }
};

class ExpertPicker final : public ChoicePicker {
public:
    explicit ExpertPicker(BotPicksSource botPicks) : botPicks_(std::move(botPicks)) {}
    std::optional<std::size_t> Pick(const TrackSnapshot& track, const std::vector<PlainChoice>& options) override {
        if (options.empty()) return std::nullopt;
        // Sampled once per decision, so that the baseline and all options are judged against the
        // same bot picks; fresh samples for each score would mix chance into the comparison.
        // Without a source the picks are empty and the forecast uses the slots' own contents.
        const BotPicks bot = botPicks_ ? botPicks_() : BotPicks{};
        return Best(track, options, [&](const TrackSnapshot& t) {
            const Outcome o = Forecast(t, bot);
            // Pairs compare the first value first: 42 against 10 (margin 32) beats 50 against 20
            // (margin 30), and the larger own crowd decides only between equal margins.
            return std::pair{o.Margin(), o.player};
        });
    }

private:
    BotPicksSource botPicks_;
};

// The first matching range wins. The result points into the caller's vector, so it is valid only
// as long as that vector is unchanged.
const Choices::OperationRange* RangeOf(const std::vector<Choices::OperationRange>& ranges, Operation operation) {
    for (const auto& range : ranges)
        if (range.operation == operation) return &range;
    return nullptr;
}

// As the game's choice factory draws: the operation of the side, then its number.
Choices::ChoicePtr Draw(const std::vector<Choices::OperationRange>& ranges, bool positive, std::mt19937& random) {
    const Operation pair[] = {positive ? Operation::Plus : Operation::Divide,
                              positive ? Operation::Multiply : Operation::Subtract};
    const Operation operation = pair[std::uniform_int_distribution<int>(0, 1)(random)];
    std::int32_t number = 0;
    if (const auto* range = RangeOf(ranges, operation)) {
        // The maximum is exclusive: a range from 2 to 5 gives 2, 3 or 4. An empty or reversed
        // range gives its minimum, since the distribution needs ordered bounds. An operation with
        // no range keeps the number 0.
        number = range->maximum > range->minimum
                     ? std::uniform_int_distribution<std::int32_t>(range->minimum, range->maximum - 1)(random)
                     : range->minimum;
    }
    return std::make_shared<Choices::Choice>(operation, number);
}

// The bot's index rule with the given source.
std::size_t PickIndex(std::size_t count, int difficulty, std::mt19937& random) {
    // Rounds down, so an odd count puts the middle entry in the better half: of 5 entries, 0 to 1
    // are the lower half and 2 to 4 the better one.
    const std::size_t half = count / 2;
    // With difficulty 6, the draws 0 to 6 out of 0 to 9 take the better half, which is 70 percent.
    const bool better = std::uniform_int_distribution<int>(0, 9)(random) <= difficulty;
    const std::size_t low = better ? half : 0;
    const std::size_t high = better ? count : half;
    // A single entry has an empty lower half; index 0 is then returned without a second draw.
    if (high <= low) return low;
    return std::uniform_int_distribution<std::size_t>(low, high - 1)(random);
}

}  // namespace

std::optional<Strategy> ParseStrategy(std::string_view name) {
    for (const auto& [strategy, text] : kNames)
        if (text == name) return strategy;
    return std::nullopt;
}

std::string_view StrategyName(Strategy strategy) {
    for (const auto& [s, text] : kNames)
        if (s == strategy) return text;
    return "unknown";
}

// Only the random strategy uses the seed; the expert's randomness comes in through `botPicks`.
std::unique_ptr<ChoicePicker> MakePicker(Strategy strategy, std::uint32_t seed, BotPicksSource botPicks) {
    switch (strategy) {
        case Strategy::Idle: return std::make_unique<IdlePicker>();
        case Strategy::Random: return std::make_unique<RandomPicker>(seed);
        case Strategy::Greedy: return std::make_unique<GreedyPicker>();
        case Strategy::Expert: return std::make_unique<ExpertPicker>(std::move(botPicks));
    }
    return std::make_unique<IdlePicker>();
}

BotPicks SampleBotPicks(const Choices::ChooseGenerator& generator, const std::vector<Choices::OperationRange>& ranges,
                        int candidates, int difficulty, std::mt19937& random, int samples) {
    BotPicks picks;
    // Nothing can be drawn here, and empty picks make Forecast fall back on the slots' contents.
    if (candidates < 1 || ranges.empty()) return picks;
    std::vector<Choices::ChoicePair> pairs;
    for (int s = 0; s < samples; ++s) {
        pairs.clear();
        for (int c = 0; c < candidates; ++c) {
            // Drawn in its own statement because C++ leaves the order of argument evaluation open;
            // this fixes the order of the draws, so a seed repeats the same pairs.
            auto positive = Draw(ranges, true, random);
            pairs.emplace_back(std::move(positive), Draw(ranges, false, random));
        }
        const auto estimations = generator.GetChoicesEstimations(pairs);
        const auto positives = generator.GetSortedByPositive(estimations);
        const auto negatives = generator.GetSortedByNegative(estimations);
        const auto& positive = *positives[PickIndex(positives.size(), difficulty, random)];
        const auto& negative = *negatives[PickIndex(negatives.size(), difficulty, random)];
        picks.positive.push_back({positive.Operation(), positive.Number()});
        picks.negative.push_back({negative.Operation(), negative.Number()});
    }
    return picks;
}

}  // namespace Halvren::Mobrush::Autoplay
