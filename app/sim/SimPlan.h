// The simulator's plan: which runs, in which order, with which seeds, in which shard.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Mobrush::Sim {

// The scripted players a run can be played by.
const std::vector<std::string>& KnownStrategies();

// A command line the simulator refuses; the message says what is wrong.
class PlanError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct LevelRange {
    std::int32_t first = 1;
    std::int32_t last = 1;
    bool operator==(const LevelRange&) const = default;
};

// The K-th (1-based) of N slices of a plan.
struct Shard {
    int index = 1;
    int count = 1;
    bool operator==(const Shard&) const = default;
    // Runs are dealt round-robin, so each shard gets a share of every level.
    bool Holds(std::size_t runIndex) const { return runIndex % static_cast<std::size_t>(count) == static_cast<std::size_t>(index - 1); }
};

// "A..B" (or "N" for one level); levels from 1, at most 100000 of them.
LevelRange ParseLevelRange(const std::string& text);
// "greedy" or "idle,random": known strategies, each once.
std::vector<std::string> ParseStrategies(const std::string& text);
// "K/N" with 1 <= K <= N <= 100000.
Shard ParseShard(const std::string& text);

struct PlanSpec {
    LevelRange levels;
    int runs = 1;
    std::vector<std::string> strategies;
    std::uint32_t seed = 0;
    double stallSeconds = 300.0;
    // The SHA-256 of the remote-config document the runs apply; empty without one.
    std::string configSha256;

    bool operator==(const PlanSpec&) const = default;
};

struct PlannedRun {
    std::size_t index = 0;  // position in the whole plan
    std::int32_t level = 1;
    std::string strategy;
    int run = 0;  // 0-based within its level and strategy
    std::uint32_t seed = 0;
};

// Every run of the plan, ordered by level, then strategy in the order given, then run.
std::vector<PlannedRun> MakePlan(const PlanSpec& spec);

// The seed of one run: a mix of the plan's seed, the level and the run number. Every
// strategy meets the same seed at the same level and run, so their results differ by how
// they play, not by what the game drew for them.
std::uint32_t RunSeed(std::uint32_t planSeed, std::int32_t level, int run);

}  // namespace Mobrush::Sim
