// Writing a scripted run's report.
#include "src/autoplay/RunReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"

namespace Halvren::Mobrush::Autoplay {

// Turns the collected run data into JSON text, and Write passes that same text to the file helper.
// The ordered JSON type keeps keys in the order they are assigned here, so moving an assignment
// changes the file's layout. The text is indented by two spaces and ends with a newline.
std::string RunReport::ToJson() const {
    // Made an array explicitly: a run in which no level ended then gives an empty list instead of
    // null.
    nlohmann::ordered_json levelList = nlohmann::ordered_json::array();
    for (const LevelRun& level : levels) {
        nlohmann::ordered_json entry;
        entry["number"] = level.number;
        entry["id"] = level.id;
        entry["area"] = level.area;
        entry["result"] = level.won ? "won" : "lost";
        // Milliseconds are enough, and keep the text the same from run to run.
        entry["duration"] = std::round(level.duration * 1000.0) / 1000.0;
        entry["playerUnits"] = level.playerUnits;
        entry["botUnits"] = level.botUnits;
        entry["gates"] = level.gates;
        // Two string-keyed pairs in braces become a nested object, not an array of arrays.
        entry["slotsFilled"] = {{"player", level.playerSlotsFilled}, {"bot", level.botSlotsFilled}};
        entry["gatesFilled"] = level.gatesFilled;
        entry["choicesTapped"] = level.choicesTapped;
        levelList.push_back(std::move(entry));
    }
    nlohmann::ordered_json document;
    document["strategy"] = strategy;
    document["seed"] = seed;
    document["frames"] = frames;
    document["stop"] = stop;
    document["levels"] = std::move(levelList);
    return document.dump(2) + "\n";
}

void RunReport::Write(const std::filesystem::path& file) const { Eng::Files::SafeWrite(file, ToJson()); }

}  // namespace Halvren::Mobrush::Autoplay
