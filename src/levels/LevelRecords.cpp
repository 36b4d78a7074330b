// JSON members of the level records.
#include "src/levels/LevelRecords.h"

namespace Vorn::Configs {

using Halvren::LevelBased::LevelConfig;
using Halvren::LevelBased::LevelSettings;

// Lists the JSON member names of the two level records beside the fields they fill, for the
// configuration's JSON reading.
const JsonRecordDescription<LevelConfig>& JsonRecord<LevelConfig>::Description() {
    // The quoted names are the stored format and are separate from the C++ names: renaming a field
    // leaves the JSON as it is, while changing a string breaks existing configurations.
    static const auto description = JsonRecordDescription<LevelConfig>("Halvren.LevelBased.LevelConfig")
                                        .Member("LevelId", &LevelConfig::LevelId)
                                        .Member("AreaId", &LevelConfig::AreaId)
                                        .Member("InitialUnits", &LevelConfig::InitialUnits)
                                        .Member("ChoicePairs", &LevelConfig::ChoicePairs)
                                        .Member("Difficulty", &LevelConfig::Difficulty)
                                        .Member("IsTutorial", &LevelConfig::IsTutorial);
    return description;
}

// Members left out keep the struct's 0: {"LevelFailDelay": 2} gives two seconds before the failed
// window, while the completed window waits only until the next frame.
const JsonRecordDescription<LevelSettings>& JsonRecord<LevelSettings>::Description() {
    static const auto description = JsonRecordDescription<LevelSettings>("Halvren.LevelBased.LevelSettings")
                                        .Member("LevelLoadingDelay", &LevelSettings::LevelLoadingDelay)
                                        .Member("LevelEndDelay", &LevelSettings::LevelEndDelay)
                                        .Member("LevelFailDelay", &LevelSettings::LevelFailDelay)
                                        .Member("LevelCompleteDelay", &LevelSettings::LevelCompleteDelay);
    return description;
}

}  // namespace Vorn::Configs
