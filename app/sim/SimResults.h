// The simulator's results: each run's record, the aggregated JSON, and merging shards.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/RunReport.h"
#include "app/sim/SimPlan.h"

namespace Mobrush::Sim {

using SimJson = nlohmann::ordered_json;

// One run of the plan and what came of it.
struct RunRecord {
    PlannedRun run;
    // None: the run failed (it crashed, or wrote no usable report); `failure` says how.
    std::optional<RunResult> result;
    std::string failure;
};

struct PlannedLevel {
    std::int32_t level = 1;
    std::string levelId;
    bool operator==(const PlannedLevel&) const = default;
};

// The simulator's JSON document:
//   {"seed": S,
//    "plan": {"levels": [A, B], "runs": N, "strategies": [...], "stall_seconds": T,
//             "config_sha256": "..." | null},
//    "levels": [{"level": N, "level_id": "...", "by_strategy": {"<strategy>": {
//        "runs": n, "wins": w, "win_rate": r, "stalled": s, "failed": f,
//        "duration_mean": ..., "duration_sd": ...,          game seconds
//        "final_player_mean": ..., "final_player_sd": ..., "final_bot_mean": ...,
//        "final_bot_sd": ..., "gates_filled_mean": ...}}}, ...]}
// A shard's document adds "shard": {"index": K, "count": N} and "runs": every record of the
// shard, from which merging rebuilds the whole plan's document.
// Rules: the win rate is over the runs that reported (not failed); means and spreads are over
// the runs that ended (won or lost), stalled runs are counted apart; a figure with no run to
// stand on is null; spreads are sample standard deviations; figures are rounded to 4
// decimals. Records are aggregated in plan order, so the same records give the same bytes.
// Nothing of the wall clock is in it.
SimJson MakeSimDocument(const PlanSpec& spec, const std::vector<PlannedLevel>& levels,
                        const std::vector<RunRecord>& records, const std::optional<Shard>& shard = std::nullopt);

// The document as it is written to a file: indented, with a final newline.
std::string SimDocumentText(const SimJson& document);

// Shards that cannot be merged into their plan's document; the message says why.
class MergeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole plan's document from all of its shards' documents (name, document), as one run
// over the whole plan writes it. Refuses documents that are not shards, shards of other
// plans or seeds, a shard given twice or missing, and runs that are not the plan's.
SimJson MergeShards(const std::vector<std::pair<std::string, SimJson>>& shards);

// The plan a document was made for. Throws MergeError when "seed" or "plan" is not one.
PlanSpec PlanOfDocument(const SimJson& document);

}  // namespace Mobrush::Sim
