// Finds the level record of a level id.
#include "src/levels/LevelConfigProvider.h"

#include <stdexcept>

namespace Halvren::LevelBased {

LevelConfig LevelConfigProvider::GetConfigFor(const std::string& levelId) const {
    for (const LevelConfig& config : configs_->LevelConfigs()) {
        if (config.LevelId == levelId) return config;
    }
    throw std::invalid_argument("Cannot find config for " + levelId);
}

}  // namespace Halvren::LevelBased
