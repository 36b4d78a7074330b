// The current level, moved on by completing levels and saved as "LevelSave".
#include "src/levels/LevelProvider.h"

#include "engine/core/Log.h"

namespace Halvren::LevelBased {

// Holds the current level number and the level built from it, and saves the number alone. Moving
// builds the new level through the builder and then asks for a save, which Serialize fills from
// the number. Restoring goes the other way: Deserialize takes the saved number and builds its
// level again.
LevelProvider::LevelProvider(Eng::Injector& injector)
    : SaveableComponent(injector), builder_(injector.Resolve<ILevelBuilder>()) {}

LevelProvider::LevelProvider(std::shared_ptr<ILevelBuilder> builder,
                             std::shared_ptr<Vorn::Saves::ISaveScheduler> scheduler,
                             std::shared_ptr<Vorn::Saves::ISaveablesRegistry> registry)
    : SaveableComponent(std::move(scheduler), std::move(registry)), builder_(std::move(builder)) {}

void LevelProvider::MoveToNext() { MoveTo(currentLevelNumber_ + 1); }

void LevelProvider::MoveTo(std::int32_t levelNumber) {
    // Built into a local first: if building level 8 throws, the number stays 7, the old level
    // stays current and no save is scheduled.
    auto level = builder_->BuildLevel(levelNumber);
    currentLevel_ = std::move(level);
    currentLevelNumber_ = levelNumber;
    ScheduleSave();
}

std::shared_ptr<const Level> LevelProvider::GetLevelByNumber(std::int32_t levelNumber) {
    return builder_->BuildLevel(levelNumber);
}

std::shared_ptr<LevelSave> LevelProvider::PrepareInitialSave() {
    auto save = std::make_shared<LevelSave>();
    save->Level = 1;
    return save;
}

std::shared_ptr<LevelSave> LevelProvider::Serialize() {
    auto save = std::make_shared<LevelSave>();
    save->Level = currentLevelNumber_;
    return save;
}

void LevelProvider::Deserialize(const LevelSave& save, Eng::UtcTime) {
    currentLevelNumber_ = save.Level;
    // Cleared before the build, so a failure can't leave a level that belongs to an earlier
    // number.
    currentLevel_.reset();
    try {
        currentLevel_ = builder_->BuildLevel(save.Level);
    } catch (const std::exception& error) {
        Eng::Log::Error("<color=red>The saved level " + std::to_string(save.Level) +
                        " can't be built: " + Eng::DescribeException(error) + "</color>");
    }
}

}  // namespace Halvren::LevelBased
