// Aggregating run records into the simulator's document, and merging shards.
#include "app/sim/SimResults.h"

#include <cmath>
#include <map>
#include <set>

namespace Mobrush::Sim {

namespace {

// Sums run records up per level and strategy, writes them as the simulator's JSON document, and
// joins shard documents into one. MakeSimDocument feeds the records to tallies and prints their
// figures. MergeShards goes the other way: it reads each shard's plan and records back, checks
// them against a rebuilt plan, puts them in plan order and calls MakeSimDocument, so merged means
// come from the runs and not from the shards' means. Only summary figures pass through Round4 (2/3
// becomes 0.6667); run records keep their full durations for that reason.
double Round4(double value) { return std::round(value * 10000.0) / 10000.0; }

// Mean and sample spread of values taken in order.
struct Figures {
    // Kept in the order added. Floating-point sums can differ in their last bits when the order
    // changes, so equal documents need equal record order.
    std::vector<double> values;
    SimJson Mean() const {
        // No values give null, which tells "nothing to average" from a mean of 0 and avoids
        // dividing by zero.
        if (values.empty()) return nullptr;
        double sum = 0.0;
        for (double v : values) sum += v;
        return Round4(sum / static_cast<double>(values.size()));
    }
    SimJson Spread() const {
        if (values.empty()) return nullptr;
        // One value has no spread, and the n - 1 below would divide by zero.
        if (values.size() == 1) return 0.0;
        double sum = 0.0;
        for (double v : values) sum += v;
        const double mean = sum / static_cast<double>(values.size());
        double squares = 0.0;
        for (double v : values) squares += (v - mean) * (v - mean);
        // The sample standard deviation: 2, 4 and 6 have mean 4 and squares adding up to 8, so the
        // spread is sqrt(8 / 2) = 2.
        return Round4(std::sqrt(squares / static_cast<double>(values.size() - 1)));
    }
};

// Every record lands in exactly one of won, lost, stalled or failed. Losses are not stored; they
// are runs - wins - stalled - failed.
struct Tally {
    int runs = 0;
    int wins = 0;
    int stalled = 0;
    int failed = 0;
    Figures duration, finalPlayer, finalBot, gatesFilled;

    void Add(const RunRecord& record) {
        ++runs;
        if (!record.result) {
            ++failed;
            return;
        }
        const RunResult& result = *record.result;
        // A stalled run is counted, but its duration and counts stay out of the means, which
        // describe finished levels only.
        if (result.outcome == RunOutcome::Stalled) {
            ++stalled;
            return;
        }
        if (result.outcome == RunOutcome::Won) ++wins;
        duration.values.push_back(result.duration);
        // A finished run may lack a count, so each of these lists can be shorter than the list of
        // durations and is averaged over its own length.
        if (result.finalPlayer) finalPlayer.values.push_back(static_cast<double>(*result.finalPlayer));
        if (result.finalBot) finalBot.values.push_back(static_cast<double>(*result.finalBot));
        if (result.gatesFilled) gatesFilled.values.push_back(static_cast<double>(*result.gatesFilled));
    }

    SimJson ToJson() const {
        SimJson json = SimJson::object();
        json["runs"] = runs;
        json["wins"] = wins;
        // Failed runs say nothing about the level and leave the rate's base, while stalled ones
        // stay in it. With 10 runs, 2 failed, 1 stalled and 4 won, the rate is 4 / 8 = 0.5; if all
        // failed it is null.
        const int reported = runs - failed;
        json["win_rate"] = reported > 0 ? SimJson(Round4(static_cast<double>(wins) / reported)) : SimJson(nullptr);
        json["stalled"] = stalled;
        json["failed"] = failed;
        json["duration_mean"] = duration.Mean();
        json["duration_sd"] = duration.Spread();
        json["final_player_mean"] = finalPlayer.Mean();
        json["final_player_sd"] = finalPlayer.Spread();
        json["final_bot_mean"] = finalBot.Mean();
        json["final_bot_sd"] = finalBot.Spread();
        json["gates_filled_mean"] = gatesFilled.Mean();
        return json;
    }
};

// PlanOfDocument reads these members back, and merging compares whole specs. A new field of
// PlanSpec must be added to both functions, or shards of different plans would compare as equal.
// The seed is written beside the plan, not in it.
SimJson PlanToJson(const PlanSpec& spec) {
    SimJson plan = SimJson::object();
    plan["levels"] = SimJson::array({spec.levels.first, spec.levels.last});
    plan["runs"] = spec.runs;
    plan["strategies"] = spec.strategies;
    plan["stall_seconds"] = spec.stallSeconds;
    plan["config_sha256"] = spec.configSha256.empty() ? SimJson(nullptr) : SimJson(spec.configSha256);
    return plan;
}

SimJson CountOrNull(const std::optional<std::int64_t>& value) { return value ? SimJson(*value) : SimJson(nullptr); }

SimJson RecordToJson(const RunRecord& record) {
    SimJson json = SimJson::object();
    // The run's place in the plan is written for failed runs as well, so a merge can position and
    // check them.
    json["index"] = record.run.index;
    json["level"] = record.run.level;
    json["strategy"] = record.run.strategy;
    json["run"] = record.run.run;
    json["seed"] = record.run.seed;
    if (!record.result) {
        // This word is not a RunOutcome. RecordFromJson tests for it first, because ParseRunReport
        // would refuse it.
        json["outcome"] = "failed";
        json["failure"] = record.failure;
        return json;
    }
    const RunResult& result = *record.result;
    json["outcome"] = ToString(result.outcome);
    json["level_id"] = result.levelId;
    json["duration"] = result.duration;
    json["frames"] = result.frames;
    json["final_player"] = CountOrNull(result.finalPlayer);
    json["final_bot"] = CountOrNull(result.finalBot);
    json["gates_filled"] = CountOrNull(result.gatesFilled);
    return json;
}

// A run record of a shard document, read back through the run report's own checks.
RunRecord RecordFromJson(const SimJson& json, const std::string& name) {
    try {
        RunRecord record;
        record.run.index = json.at("index").get<std::size_t>();
        record.run.level = json.at("level").get<std::int32_t>();
        record.run.strategy = json.at("strategy").get<std::string>();
        record.run.run = json.at("run").get<int>();
        record.run.seed = json.at("seed").get<std::uint32_t>();
        const std::string outcome = json.at("outcome").get<std::string>();
        if (outcome == "failed") {
            record.failure = json.at("failure").get<std::string>();
            return record;
        }
        // The record is rebuilt as a run report so that ParseRunReport applies its type and range
        // checks. A shard's record has no format or version of its own, so they are supplied here,
        // and the level is the planned one.
        SimJson report = SimJson::object();
        report["format"] = kRunReportFormat;
        report["version"] = kRunReportVersion;
        report["level"] = record.run.level;
        for (const char* key : {"level_id", "outcome", "duration", "frames", "final_player", "final_bot", "gates_filled"})
            report[key] = json.at(key);
        record.result = ParseRunReport(report.dump());
        return record;
    } catch (const std::exception& error) {
        // Missing keys, wrong types and failed report checks all arrive here and leave as one
        // error type that names the shard's file.
        throw MergeError(name + ": a run is not a run of the simulator (" + error.what() + ")");
    }
}

}  // namespace

SimJson MakeSimDocument(const PlanSpec& spec, const std::vector<PlannedLevel>& levels,
                        const std::vector<RunRecord>& records, const std::optional<Shard>& shard) {
    // (level, strategy) -> tally, filled in plan order.
    std::map<std::pair<std::int32_t, std::string>, Tally> tallies;
    for (const RunRecord& record : records) tallies[{record.run.level, record.run.strategy}].Add(record);

    SimJson levelList = SimJson::array();
    // The planned levels and strategies drive the output, not the records, so its shape is the
    // same however few runs there are.
    for (const PlannedLevel& level : levels) {
        SimJson byStrategy = SimJson::object();
        for (const std::string& strategy : spec.strategies) {
            auto it = tallies.find({level.level, strategy});
            // A pair without records still gets an entry, with zero counts and null figures. That
            // happens in a shard that holds no run of this level and strategy.
            byStrategy[strategy] = it != tallies.end() ? it->second.ToJson() : Tally{}.ToJson();
        }
        SimJson entry = SimJson::object();
        entry["level"] = level.level;
        entry["level_id"] = level.levelId;
        entry["by_strategy"] = std::move(byStrategy);
        levelList.push_back(std::move(entry));
    }
    SimJson document = SimJson::object();
    document["seed"] = spec.seed;
    document["plan"] = PlanToJson(spec);
    document["levels"] = std::move(levelList);
    // Only a shard's document keeps the individual runs. MergeShards needs both members and
    // refuses a document without them.
    if (shard) {
        document["shard"] = {{"index", shard->index}, {"count", shard->count}};
        SimJson runs = SimJson::array();
        for (const RunRecord& record : records) runs.push_back(RecordToJson(record));
        document["runs"] = std::move(runs);
    }
    return document;
}

std::string SimDocumentText(const SimJson& document) {
    // Level ids and failure texts may hold bytes that are not valid UTF-8; they are replaced, so
    // writing the document does not throw over them.
    return document.dump(2, ' ', false, SimJson::error_handler_t::replace) + "\n";
}

PlanSpec PlanOfDocument(const SimJson& document) {
    try {
        PlanSpec spec;
        spec.seed = document.at("seed").get<std::uint32_t>();
        const SimJson& plan = document.at("plan");
        spec.levels.first = plan.at("levels").at(0).get<std::int32_t>();
        spec.levels.last = plan.at("levels").at(1).get<std::int32_t>();
        spec.runs = plan.at("runs").get<int>();
        spec.strategies = plan.at("strategies").get<std::vector<std::string>>();
        spec.stallSeconds = plan.at("stall_seconds").get<double>();
        const SimJson& config = plan.at("config_sha256");
        if (!config.is_null()) spec.configSha256 = config.get<std::string>();
        // The same checks as the command line's.
        ParseLevelRange(std::to_string(spec.levels.first) + ".." + std::to_string(spec.levels.last));
        std::string joined;
        for (const std::string& s : spec.strategies) joined += (joined.empty() ? "" : ",") + s;
        // Refuses unknown and repeated names. An empty list joins to an empty text and is refused
        // as well.
        ParseStrategies(joined);
        if (spec.runs < 1) throw PlanError("no runs");
        return spec;
    } catch (const MergeError&) {
        throw;
    } catch (const std::exception& error) {
        // PlanError from the checks above and the JSON library's errors both become MergeError
        // here, and MergeShards puts the file's name in front.
        throw MergeError(std::string("not a plan of the simulator: ") + error.what());
    }
}

SimJson MergeShards(const std::vector<std::pair<std::string, SimJson>>& shards) {
    if (shards.empty()) throw MergeError("no shard results to merge");
    // References into the vector, not copies: the loop below recognises the first document by its
    // address.
    const auto& [firstName, first] = shards.front();
    PlanSpec spec;
    std::vector<PlannedLevel> levels;
    int count = 0;
    std::map<int, std::string> seen;  // shard index -> file
    std::vector<std::optional<RunRecord>> byIndex;
    std::vector<PlannedRun> plan;
    for (const auto& [name, document] : shards) {
        if (!document.is_object() || !document.contains("shard") || !document.contains("runs"))
            throw MergeError(name + ": not a shard result of mobrush sim (make one with --shard K/N)");
        PlanSpec own;
        try {
            own = PlanOfDocument(document);
        } catch (const MergeError& error) {
            throw MergeError(name + ": " + error.what());
        }
        Shard shard;
        std::vector<PlannedLevel> ownLevels;
        try {
            shard.index = document.at("shard").at("index").get<int>();
            shard.count = document.at("shard").at("count").get<int>();
            for (const SimJson& level : document.at("levels"))
                ownLevels.push_back({level.at("level").get<std::int32_t>(), level.at("level_id").get<std::string>()});
        } catch (const std::exception& error) {
            throw MergeError(name + ": not a shard result of mobrush sim (" + error.what() + ")");
        }
        // Passing this test also means the count is at least 1, which Holds needs because it
        // divides by the count.
        if (shard.index < 1 || shard.index > shard.count) throw MergeError(name + ": shard index out of range");
        // The first shard sets the plan, levels and count that the others must match. Comparing
        // addresses rather than contents means the same document given twice is still checked as a
        // second shard.
        if (&document == &first) {
            spec = own;
            levels = ownLevels;
            count = shard.count;
            // The plan is generated again from the spec, giving the expected level, strategy, run
            // number and seed at each index. The slots start empty and are filled from the shards.
            plan = MakePlan(spec);
            byIndex.resize(plan.size());
        } else {
            // The comparison covers the stall limit and the configuration hash too, so runs played
            // under different conditions are not averaged together.
            if (!(own == spec)) throw MergeError(name + " was run for another plan, seed or configuration than " + firstName);
            if (shard.count != count)
                throw MergeError(name + " is a shard of " + std::to_string(shard.count) + ", " + firstName +
                                 " of " + std::to_string(count));
            if (ownLevels != levels) throw MergeError(name + " plays other level ids than " + firstName);
        }
        // emplace leaves an existing entry alone, so on a clash it->second is the earlier file and
        // the message can name both.
        if (auto [it, added] = seen.emplace(shard.index, name); !added)
            throw MergeError(name + " and " + it->second + " are both shard " + std::to_string(shard.index) + "/" +
                             std::to_string(count));
        for (const SimJson& json : document.at("runs")) {
            RunRecord record = RecordFromJson(json, name);
            const std::size_t i = record.run.index;
            // The bounds test must come first, since the rest index the plan with i. The last test
            // keeps a shard to its own share: shard 2 of 3 holds runs 1, 4, 7 and so on, so run 3
            // in it is refused.
            if (i >= plan.size() || plan[i].level != record.run.level || plan[i].strategy != record.run.strategy ||
                plan[i].run != record.run.run || plan[i].seed != record.run.seed || !shard.Holds(i))
                throw MergeError(name + ": run " + std::to_string(i) + " is not a run of its shard of the plan");
            // This catches a repeat within one document. Two different shards cannot hold the same
            // index, because Holds gives each index to one shard.
            if (byIndex[i]) throw MergeError(name + ": run " + std::to_string(i) + " is given twice");
            byIndex[i] = std::move(record);
        }
    }
    // Done before the search for missing runs, so an absent file is reported as a missing shard
    // and not as its first missing run.
    for (int k = 1; k <= count; ++k) {
        if (!seen.count(k)) throw MergeError("shard " + std::to_string(k) + "/" + std::to_string(count) + " is missing");
    }
    std::vector<RunRecord> records;
    records.reserve(byIndex.size());
    for (std::size_t i = 0; i < byIndex.size(); ++i) {
        // All shards are present by now, so a gap means that one of them lists fewer runs than its
        // share.
        if (!byIndex[i]) throw MergeError("run " + std::to_string(i) + " of the plan is in none of the shards");
        // Taking the slots by index restores plan order whatever order the shards were given in,
        // so the sums add up in the same order each time.
        records.push_back(std::move(*byIndex[i]));
    }
    return MakeSimDocument(spec, levels, records);
}

}  // namespace Mobrush::Sim
