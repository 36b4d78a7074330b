// The built level: its number, its record, its area template and its two crowd owners.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "src/levels/Character.h"
#include "src/levels/LevelRecords.h"

namespace Eng {
class Template;
}

namespace Halvren::LevelBased {

// Immutable after construction. Every build makes a new one with new crowd owners; holders of
// an older level keep theirs. Passed around as std::shared_ptr<const Level>.
class Level {
public:
    Level(std::int32_t levelNumber, std::shared_ptr<const LevelConfig> config, const Eng::Template& areaTemplate,
          std::shared_ptr<Mobrush::Player> player, std::shared_ptr<Mobrush::Bot> bot)
        : levelNumber_(levelNumber),
          config_(std::move(config)),
          areaTemplate_(&areaTemplate),
          player_(std::move(player)),
          bot_(std::move(bot)),
          characters_{player_, bot_} {}

    // 1-based.
    std::int32_t LevelNumber() const { return levelNumber_; }
    const LevelConfig& Config() const { return *config_; }
    // The registered template of the level's area ("Levels/Generated/" + area id); its root
    // carries the AreaTemplate component. Templates live for the whole run.
    const Eng::Template& AreaTemplate() const { return *areaTemplate_; }
    const std::shared_ptr<Mobrush::Player>& Player() const { return player_; }
    const std::shared_ptr<Mobrush::Bot>& Bot() const { return bot_; }
    // Player first, then bot.
    const std::vector<std::shared_ptr<Mobrush::Character>>& Characters() const { return characters_; }

private:
    std::int32_t levelNumber_;
    std::shared_ptr<const LevelConfig> config_;
    const Eng::Template* areaTemplate_;
    std::shared_ptr<Mobrush::Player> player_;
    std::shared_ptr<Mobrush::Bot> bot_;
    std::vector<std::shared_ptr<Mobrush::Character>> characters_;
};

}  // namespace Halvren::LevelBased
