// What a scripted run did, level by level, for the simulator and for people.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Halvren::Mobrush::Autoplay {

// One level played from its start to its end.
struct LevelRun {
    std::int32_t number = 0;  // 1-based, as the home window shows it
    std::string id;           // the level record's LevelId
    std::string area;         // its AreaId
    bool won = false;
    // Game time from LevelStarted to the signal that ended it, in seconds.
    double duration = 0.0;
    std::int32_t playerUnits = 0;  // the counts when it ended
    std::int32_t botUnits = 0;
    std::int32_t gates = 0;  // gates on the level's track
    // Choices written into a gate slot by each side (dropped ones not counted); each side
    // fills at most 2 x gates.
    std::int32_t playerSlotsFilled = 0;
    std::int32_t botSlotsFilled = 0;
    // Gates that either side wrote at least one choice into; a gate a crowd closed with no
    // choice in it counts as none.
    std::int32_t gatesFilled = 0;
    std::int32_t choicesTapped = 0;  // choice buttons the scripted player used up
};

// The file "--run-report" writes, one JSON document (keys in this order):
//   {"strategy": "expert", "seed": 7, "frames": 5123, "stop": "levels",
//    "levels": [{"number": 2, "id": "main_01", "area": "area_01", "result": "won",
//                "duration": 37.95, "playerUnits": 42, "botUnits": 0, "gates": 4,
//                "slotsFilled": {"player": 8, "bot": 8}, "gatesFilled": 4, "choicesTapped": 10},
//               ...]}
// "stop" is "levels" (the --autoplay-levels limit was reached), "frames" (--frames ran out)
// or "quit" (the window was closed, or the run ended otherwise). "result" is "won" or "lost";
// a level still running when the run stopped is not listed.
struct RunReport {
    std::string strategy;
    std::uint32_t seed = 0;
    std::int64_t frames = 0;
    std::string stop = "quit";
    std::vector<LevelRun> levels;

    std::string ToJson() const;
    // Written safely (a temporary file renamed over it). Throws std::runtime_error naming the
    // file when it cannot be written.
    void Write(const std::filesystem::path& file) const;
};

}  // namespace Halvren::Mobrush::Autoplay
