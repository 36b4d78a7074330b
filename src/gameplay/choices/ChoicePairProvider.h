// Keeps the player's pairs of the level, made anew at every level start.
#pragma once

#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/gameplay/choices/IChoicePairProvider.h"
#include "src/gameplay/choices/RandomChoiceFactory.h"
#include "src/levels/ILevelProvider.h"

namespace Halvren::Mobrush::Choices {

// One instance, bound to its interfaces and itself; Initialize subscribes to LevelStarted,
// which replaces the list. Throws std::logic_error where a count is asked for without a
// current level.
class ChoicePairProvider final : public IChoicePairProvider, public Eng::IInitializable, public Eng::IDisposable {
public:
    explicit ChoicePairProvider(Eng::Injector& injector);
    ~ChoicePairProvider() override;

    void Initialize() override;
    void Dispose() override;

    const std::vector<ChoicePair>& GetChoicePairs() const override { return choicePairs_; }
    std::vector<ChoicePair> CreateChoicePairs() override;
    ChoicePair CreateChoicePair() override;
    void InitChoicePairs() override;
    std::int32_t GetChoicePairsCount() const override;

private:
    std::shared_ptr<RandomChoiceFactory> factory_;
    std::shared_ptr<LevelBased::ILevelProvider> levelProvider_;
    std::shared_ptr<Eng::SignalBus> bus_;
    Eng::SignalToken startedToken_;
    std::vector<ChoicePair> choicePairs_;
};

}  // namespace Halvren::Mobrush::Choices
