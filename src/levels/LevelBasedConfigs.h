// The configuration object of level progression: the level order, the flow delays and every
// level record.
#pragma once

#include <vector>

#include "src/configs/ConfigClass.h"
#include "src/configs/ConfigPostProcessing.h"
#include "src/levels/LevelRecords.h"
#include "src/levels/StraightLevelsOrder.h"

namespace Halvren::LevelBased {

// Filled at start-up from "levels_order", "levels_settings" and the join of every key that
// starts with "level_". Setting the order replaces it, and with it its cache of computed
// levels. Main thread.
class LevelBasedConfigs : public Vorn::Configs::Configurable, public Vorn::Configs::IPostProcessable {
public:
    const StraightLevelsOrder& LevelsOrder() const { return levelsOrder_; }
    void SetLevelsOrder(StraightLevelsOrder value) { levelsOrder_ = std::move(value); }
    // NOTE: the accessor's name hides the record type inside the class; the type is written
    // with its namespace here.
    const LevelBased::LevelSettings& LevelSettings() const { return levelSettings_; }
    void SetLevelSettings(LevelBased::LevelSettings value) { levelSettings_ = value; }
    const std::vector<LevelConfig>& LevelConfigs() const { return levelConfigs_; }
    void SetLevelConfigs(std::vector<LevelConfig> value) { levelConfigs_ = std::move(value); }

    const Vorn::Configs::ConfigClassInfo& ClassInfo() const override;
    // Nothing to do after filling.
    void PostProcess() override {}

private:
    StraightLevelsOrder levelsOrder_;
    LevelBased::LevelSettings levelSettings_;
    std::vector<LevelConfig> levelConfigs_;
};

}  // namespace Halvren::LevelBased
