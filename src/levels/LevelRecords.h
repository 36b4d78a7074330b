// The level records read from configuration: one level, the flow delays, an ordered level.
#pragma once

#include <cstdint>
#include <string>

#include "src/configs/JsonCodec.h"

namespace Halvren::LevelBased {

// One level, as configured.
struct LevelConfig {
    std::string LevelId;
    // The area template that holds the level's track.
    std::string AreaId;
    // Units each crowd starts with.
    std::int32_t InitialUnits = 0;
    // Choice pairs offered during the level.
    std::int32_t ChoicePairs = 0;
    // The bot's difficulty.
    std::int32_t Difficulty = 0;
    // Overwritten when the level is built: true exactly when it came from the tutorial list.
    bool IsTutorial = false;
};

// Delays of the level flow, in seconds; a missing member leaves 0.
struct LevelSettings {
    // After the level's area is placed, before the level is ready to start.
    float LevelLoadingDelay = 0;
    // Part of the record's format; nothing in this game reads it.
    float LevelEndDelay = 0;
    // Before the failed window opens.
    float LevelFailDelay = 0;
    // Before the completed window opens.
    float LevelCompleteDelay = 0;
};

// The level played at one level number. Immutable.
class OrderedLevel {
public:
    OrderedLevel(std::string levelId, bool isTutorial) : levelId_(std::move(levelId)), isTutorial_(isTutorial) {}
    const std::string& LevelId() const { return levelId_; }
    bool IsTutorial() const { return isTutorial_; }

private:
    std::string levelId_;
    bool isTutorial_;
};

}  // namespace Halvren::LevelBased

namespace Vorn::Configs {
template <>
struct JsonRecord<Halvren::LevelBased::LevelConfig> {
    static const JsonRecordDescription<Halvren::LevelBased::LevelConfig>& Description();
};
template <>
struct JsonRecord<Halvren::LevelBased::LevelSettings> {
    static const JsonRecordDescription<Halvren::LevelBased::LevelSettings>& Description();
};
}  // namespace Vorn::Configs
