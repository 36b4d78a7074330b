// The unit count store: both crowds' counts, reset for every level that becomes ready.
#pragma once

#include <array>
#include <memory>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/gameplay/characters/IUnitCountProvider.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelBasedConfigs.h"

namespace Halvren::Mobrush::Characters {

// Bound as one instance by its interfaces; Initialize subscribes to LevelReadyToStart, whose
// handler sets both counts to InitialUnits of the current level's config.
//
// NOTE: until the first level is ready there are no counts: every call but CleanUp and
// OnAmountChanged throws std::logic_error. CleanUp before that leaves the store without
// counts, as it found it.
class UnitCountProvider final : public IUnitCountProvider, public Eng::IInitializable, public Eng::IDisposable {
public:
    explicit UnitCountProvider(Eng::Injector& injector);
    ~UnitCountProvider() override;

    void Initialize() override;
    void Dispose() override;

    AmountChangedEvent& OnAmountChanged() override { return onAmountChanged_; }
    void Take(const CharacterPtr& character, std::int32_t amount) override;
    void Add(const CharacterPtr& character, std::int32_t amount) override;
    void TakeAllFor(const CharacterPtr& character) override;
    std::int32_t GetByType(CharacterType type) const override;
    void CleanUp() override;

    // The LevelReadyToStart handler.
    void ResetForCurrentLevel();

private:
    // The place of a crowd's count; throws while there are no counts.
    std::size_t IndexOf(CharacterType type) const;

    std::shared_ptr<LevelBased::ILevelProvider> levelProvider_;
    std::shared_ptr<const LevelBased::LevelBasedConfigs> levelConfigs_;  // held, not read
    std::shared_ptr<Eng::SignalBus> bus_;
    Eng::SignalToken readyToken_;
    bool hasCounts_ = false;
    std::array<std::int32_t, 2> counts_{0, 0};  // by CharacterType
    AmountChangedEvent onAmountChanged_;
};

}  // namespace Halvren::Mobrush::Characters
