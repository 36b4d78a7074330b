// What a level area is made of, as its designer describes it in
// "Levels/Generated/<areaId>.json": the track, the gates with each slot's template content,
// the finish, the crowds' end points and, on the tutorial area, its stop line.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Halvren::LevelBased {

// A description that cannot be used: the text names the file and the member at fault
// ("Levels/Generated/area_02.json: gates[1].bot.negative.value: must be a whole number").
class AreaDescriptionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// One booster slot: what it applies when its pair is passed, until a choice is written in.
struct AreaSlot {
    // The name of the gameplay's Operation: "Plus" or "Multiply" in a positive slot,
    // "Subtract" or "Divide" in a negative one.
    std::string operation;
    // Zero or more.
    std::int32_t value = 0;
    // A tutorial slot that keeps this content whatever choice is placed on it.
    bool tutorialDisabled = false;
};

// The two slots of one lane of a gate.
struct AreaBoosterPair {
    AreaSlot positive;
    AreaSlot negative;
};

struct AreaGate {
    // Distance along the track (+z) from the crowds' start.
    float z = 0.0f;
    AreaBoosterPair player;
    AreaBoosterPair bot;
};

// A point on the ground.
struct AreaPoint {
    float x = 0.0f;
    float z = 0.0f;
};

// The JSON form, every member required unless marked:
//   {"trackLength": 96,
//    "gates": [{"z": 14,
//               "player": {"positive": {"operation": "Plus", "value": 5},
//                          "negative": {"operation": "Subtract", "value": 4}},
//               "bot": {...the same...}}, ...],      in track order, one or more
//    "finish": {"z": 80},                           after the last gate, before the end
//    "endPoints": {"player": {"x": -1, "z": 86}, "bot": {"x": 1, "z": 86}},  after the finish
//    "tutorial": {"stopLine": 24}}                  optional: only the tutorial area
// A slot may add "tutorialDisabled": true on the tutorial area. Unknown members are errors,
// so that a misspelt member is not silently dropped.
struct AreaDescription {
    // The file's name without its extension: the id level records name.
    std::string areaId;
    float trackLength = 0.0f;
    std::vector<AreaGate> gates;
    float finishZ = 0.0f;
    AreaPoint playerEndPoint;
    AreaPoint botEndPoint;
    // Where the tutorial stops the crowds until its taps are done; tutorial area only.
    std::optional<float> stopLineZ;

    bool IsTutorialArea() const { return stopLineZ.has_value(); }

    // `file` is the description's resource file ("Levels/Generated/area_01.json"), named in
    // every error. Throws AreaDescriptionError.
    static AreaDescription Parse(std::string_view text, const std::string& file, std::string areaId);
    static AreaDescription FromJson(const nlohmann::json& json, const std::string& file, std::string areaId);
};

}  // namespace Halvren::LevelBased
