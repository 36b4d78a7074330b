// The one place that knows which level the player is on, saved as "LevelSave".
#pragma once

#include <cstdint>
#include <memory>

#include "engine/di/Container.h"
#include "src/levels/ILevelBuilder.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelSave.h"
#include "src/saves/SaveableComponent.h"

namespace Halvren::LevelBased {

// - MoveTo(n) builds level n first; only a successful build changes the number and the level
//   and schedules one save. MoveToNext is MoveTo(CurrentLevelNumber + 1).
// - A new player starts from the initial save, level 1; a loaded save sets the number, then
//   builds its level, without scheduling a save.
// - NOTE: a restored level that cannot be built (its record or area is missing or faulty, as
//   a remote configuration may make it) is logged and leaves CurrentLevel null with the saved
//   number kept, so the rest of the save is still applied and the start-up goes on; preparing
//   that level then fails with a clear error. The number is written back unchanged.
// Main thread.
class LevelProvider final : public Vorn::Saves::SaveableComponent<LevelSave>, public ILevelProvider {
public:
    explicit LevelProvider(Eng::Injector& injector);
    LevelProvider(std::shared_ptr<ILevelBuilder> builder, std::shared_ptr<Vorn::Saves::ISaveScheduler> scheduler,
                  std::shared_ptr<Vorn::Saves::ISaveablesRegistry> registry);

    std::int32_t CurrentLevelNumber() const override { return currentLevelNumber_; }
    std::shared_ptr<const Level> CurrentLevel() const override { return currentLevel_; }
    void MoveToNext() override;
    void MoveTo(std::int32_t levelNumber) override;
    std::shared_ptr<const Level> GetLevelByNumber(std::int32_t levelNumber) override;

    std::shared_ptr<LevelSave> PrepareInitialSave() override;
    std::shared_ptr<LevelSave> Serialize() override;
    void Deserialize(const LevelSave& save, Eng::UtcTime lastSaveTime) override;

private:
    std::shared_ptr<ILevelBuilder> builder_;
    std::int32_t currentLevelNumber_ = 0;
    std::shared_ptr<const Level> currentLevel_;
};

}  // namespace Halvren::LevelBased
