// Configuration reading: the parser over level records against nlohmann's typed reading.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/configs/CacheSaver.h"
#include "src/configs/Parser.h"
#include "src/levels/LevelRecords.h"

namespace {

using Halvren::LevelBased::LevelConfig;

// The same shape as the shipped level texts, `count` records long.
std::string LevelsText(int count) {
    // Made an array explicitly, so that a count of zero still gives an empty list and not null.
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        // The values vary with i: record 7 is main_7 in area_02 with 17 units and difficulty 8.
        levels.push_back({{"LevelId", "main_" + std::to_string(i)},
                          {"AreaId", "area_0" + std::to_string(i % 6 + 1)},
                          {"InitialUnits", 10 + i},
                          {"ChoicePairs", 2},
                          {"Difficulty", 1 + i % 9},
                          {"IsTutorial", false}});
    }
    return levels.dump();
}

void BM_ParserLevelRecords(benchmark::State& state) {
    const std::string text = LevelsText(static_cast<int>(state.range(0)));
    // Made once outside the loop, so its construction is not timed.
    const Vorn::Configs::Parser parser;
    for (auto _ : state) {
        // The records are built and destroyed in every iteration, so both costs are in the time,
        // as they are in the baseline.
        auto levels = parser.ParseJson<std::vector<LevelConfig>>(text);
        benchmark::DoNotOptimize(levels.data());
    }
    // Counts records, so the rates at 25 and 1,000 can be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: nlohmann parses into its own document and reads each member by exact name.
void BM_BaselineNlohmannTyped(benchmark::State& state) {
    const std::string text = LevelsText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The whole text becomes a document first and the records are filled from it in a second
        // pass.
        const auto json = nlohmann::json::parse(text);
        std::vector<LevelConfig> levels;
        levels.reserve(json.size());
        for (const auto& item : json) {
            LevelConfig level;
            // Both at() and get() throw on a missing member or a wrong type, so a change to
            // LevelsText that breaks the shape stops the benchmark instead of skewing it.
            level.LevelId = item.at("LevelId").get<std::string>();
            level.AreaId = item.at("AreaId").get<std::string>();
            level.InitialUnits = item.at("InitialUnits").get<int>();
            level.ChoicePairs = item.at("ChoicePairs").get<int>();
            level.Difficulty = item.at("Difficulty").get<int>();
            level.IsTutorial = item.at("IsTutorial").get<bool>();
            // Moved, so the strings just read are not copied again.
            levels.push_back(std::move(level));
        }
        benchmark::DoNotOptimize(levels.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The cache file of a cache holding the level text: write and read back.
void BM_CacheFileRoundTrip(benchmark::State& state) {
    Vorn::Configs::CacheSave save;
    // A single entry carries the whole level text, so the file grows with the number of records
    // while the number of entries stays at one.
    save.configs["level_"] = Vorn::Configs::Config{{}, LevelsText(static_cast<int>(state.range(0)))};
    for (auto _ : state) {
        // The bytes written are the bytes read back, so the figure is the sum of both directions
        // and neither can be left out.
        const std::string bytes = Vorn::Configs::CacheSaver::ToFileBytes(save);
        auto back = Vorn::Configs::CacheSaver::FromFileBytes(bytes);
        benchmark::DoNotOptimize(back.configs.size());
    }
}

// The parser and its baseline run at the same sizes, so their times can be set side by side. From
// 25 to 1,000 is 40 times the records, which shows how the cost grows.
BENCHMARK(BM_ParserLevelRecords)->Arg(25)->Arg(1000);
BENCHMARK(BM_BaselineNlohmannTyped)->Arg(25)->Arg(1000);
BENCHMARK(BM_CacheFileRoundTrip)->Arg(25)->Arg(1000);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
