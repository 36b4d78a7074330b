// The configuration object of level progression: the level order, the flow delays and every
// level record.
#include "src/levels/LevelBasedConfigs.h"

namespace Halvren::LevelBased {

using Vorn::Configs::ConfigJsonPropertyAttribute;

// Ties the three level settings to their configuration keys through member pointers, so that code
// holding only the returned description can read and fill the object.
const Vorn::Configs::ConfigClassInfo& LevelBasedConfigs::ClassInfo() const {
    // A function static: built on the first call, then shared by every instance, so it must hold
    // nothing that belongs to one object.
    static const Vorn::Configs::ConfigClassInfo info =
        Vorn::Configs::ConfigClassBuilder<LevelBasedConfigs>("Halvren.LevelBased.LevelBasedConfigs")
            .Property("LevelsOrder", &LevelBasedConfigs::LevelsOrder, &LevelBasedConfigs::SetLevelsOrder,
                      ConfigJsonPropertyAttribute("levels_order"))
            .Property("LevelSettings", &LevelBasedConfigs::LevelSettings, &LevelBasedConfigs::SetLevelSettings,
                      ConfigJsonPropertyAttribute("levels_settings"))
            .Property("LevelConfigs", &LevelBasedConfigs::LevelConfigs, &LevelBasedConfigs::SetLevelConfigs,
                      ConfigJsonPropertyAttribute("level_", true))
            .Build();
    return info;
}

}  // namespace Halvren::LevelBased
