// Ends the level when a crowd's count reaches zero.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/gameplay/characters/IUnitCountProvider.h"

namespace Halvren::Mobrush::Assembly {

class ILevelEndingObserver {
public:
    virtual ~ILevelEndingObserver() = default;
    // The bot's crowd at 0 or less fires LevelCompleting, the player's LevelFailing.
    virtual void CheckLevelEnding(const Characters::CharacterPtr& character, std::int32_t amount) = 0;
};

// One instance, bound to its interfaces. The check listens to every count change (a change of
// 0 too) from LevelStarted until LevelEnding only. NOTE: the level flow fires LevelEnding
// from within LevelCompleting or LevelFailing, so when one fight kills the last unit of both
// crowds only the first crowd to reach 0 (the one whose hit trigger met the other) ends the
// level.
class LevelEndingObserver final : public ILevelEndingObserver, public Eng::IInitializable, public Eng::IDisposable {
public:
    explicit LevelEndingObserver(Eng::Injector& injector);
    ~LevelEndingObserver() override;

    void Initialize() override;
    void Dispose() override;

    void OnLevelStart();
    void OnLevelEnding();
    void CheckLevelEnding(const Characters::CharacterPtr& character, std::int32_t amount) override;

    bool IsWatching() const { return listener_ != 0; }

private:
    std::shared_ptr<Eng::SignalBus> bus_;
    std::shared_ptr<Characters::IUnitCountProvider> counts_;
    Eng::SignalToken startedToken_;
    Eng::SignalToken endingToken_;
    Characters::AmountChangedEvent::Id listener_ = 0;
};

}  // namespace Halvren::Mobrush::Assembly
