// The simulator's plan.
#include "app/sim/SimPlan.h"

#include <algorithm>
#include <charconv>

namespace Mobrush::Sim {

namespace {

// Turns the simulator's option texts into checked values and expands a plan into its list of runs.
// The parsers share WholeNumber and throw PlanError with a message fit for the command line.
// MakePlan numbers the runs by their position, and both Shard::Holds and the merging of shards
// depend on the same spec giving the same order and seeds again.
constexpr std::int64_t kMaxLevel = 100000;
constexpr std::int64_t kMaxRunsInPlan = 10'000'000;

std::optional<std::int64_t> WholeNumber(const std::string& text) {
    // Accepts digits only, so signs and spaces are refused. Nine digits reach at most 999999999,
    // which means from_chars cannot overflow and the callers' casts to 32 bits are lossless.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A fixed mixing function on wrapping 64-bit arithmetic. Changing a constant changes the run
// seeds, and shard documents made before would then fail the seed check when merged.
std::uint64_t SplitMix64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

const std::vector<std::string>& KnownStrategies() {
    static const std::vector<std::string> strategies{"idle", "random", "greedy", "expert"};
    return strategies;
}

LevelRange ParseLevelRange(const std::string& text) {
    const auto dots = text.find("..");
    // "3..7" splits into 3 and 7, while "5" serves as both ends. "3.." leaves an empty second
    // part, which WholeNumber refuses.
    const std::string firstText = dots == std::string::npos ? text : text.substr(0, dots);
    const std::string lastText = dots == std::string::npos ? text : text.substr(dots + 2);
    const auto first = WholeNumber(firstText);
    const auto last = WholeNumber(lastText);
    if (!first || !last) throw PlanError("--levels must be A..B (level numbers from 1), not '" + text + "'");
    // The first level needs no upper check of its own: 200000..5 fails the order test below.
    if (*first < 1 || *last > kMaxLevel) throw PlanError("--levels must lie within 1.." + std::to_string(kMaxLevel));
    if (*first > *last) throw PlanError("--levels " + text + " ends before it starts");
    return {static_cast<std::int32_t>(*first), static_cast<std::int32_t>(*last)};
}

std::vector<std::string> ParseStrategies(const std::string& text) {
    std::vector<std::string> strategies;
    std::size_t start = 0;
    // The <= lets an empty text or a trailing comma produce one empty name, which is refused as
    // unknown rather than skipped.
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto& known = KnownStrategies();
        if (std::find(known.begin(), known.end(), name) == known.end())
            throw PlanError("unknown strategy '" + name + "' (known: idle, random, greedy, expert)");
        // Results are keyed by level and strategy, so a repeated name would put two sets of runs
        // into one tally.
        if (std::find(strategies.begin(), strategies.end(), name) != strategies.end())
            throw PlanError("strategy '" + name + "' is given twice");
        strategies.push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return strategies;
}

Shard ParseShard(const std::string& text) {
    const auto slash = text.find('/');
    const auto index = WholeNumber(slash == std::string::npos ? std::string() : text.substr(0, slash));
    const auto count = WholeNumber(slash == std::string::npos ? std::string() : text.substr(slash + 1));
    if (!index || !count || *index < 1 || *count < 1 || *index > *count || *count > kMaxLevel)
        throw PlanError("--shard must be K/N with 1 <= K <= N, not '" + text + "'");
    return {static_cast<int>(*index), static_cast<int>(*count)};
}

std::uint32_t RunSeed(std::uint32_t planSeed, std::int32_t level, int run) {
    // Mixing between the XORs makes the order of the inputs count; a plain XOR would give level 1,
    // run 2 the same seed as level 2, run 1.
    const std::uint64_t mixed = SplitMix64(SplitMix64(SplitMix64(planSeed) ^ static_cast<std::uint32_t>(level)) ^
                                           static_cast<std::uint32_t>(run));
    return static_cast<std::uint32_t>(mixed >> 32);
}

std::vector<PlannedRun> MakePlan(const PlanSpec& spec) {
    // Levels 1..10 with 2 strategies and 50 runs give 10 * 2 * 50 = 1000. The product is used only
    // after the checks below, and the limit also bounds the reserve.
    const std::int64_t total = std::int64_t{spec.levels.last - spec.levels.first + 1} *
                               static_cast<std::int64_t>(spec.strategies.size()) * spec.runs;
    if (spec.runs < 1) throw PlanError("--runs must be at least 1");
    if (spec.strategies.empty()) throw PlanError("no strategy to play");
    if (total > kMaxRunsInPlan) throw PlanError("the plan has " + std::to_string(total) + " runs, more than a sim takes");
    std::vector<PlannedRun> plan;
    plan.reserve(static_cast<std::size_t>(total));
    for (std::int32_t level = spec.levels.first; level <= spec.levels.last; ++level) {
        for (const std::string& strategy : spec.strategies) {
            for (int run = 0; run < spec.runs; ++run) {
                // plan.size() is read before the push, so it is the new run's own position. With
                // levels 1..2, two strategies and 3 runs, level 2, second strategy, run 1 gets 6 +
                // 3 + 1 = 10.
                plan.push_back({plan.size(), level, strategy, run, RunSeed(spec.seed, level, run)});
            }
        }
    }
    return plan;
}

}  // namespace Mobrush::Sim
