// The bot's decision: candidate pairs, estimated from the bot's side, better ones picked more
// often on harder levels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "src/gameplay/characters/IUnitCountProvider.h"
#include "src/gameplay/choices/IChoicePairProvider.h"
#include "src/gameplay/choices/IChooseGenerator.h"
#include "src/levels/ILevelProvider.h"

namespace Halvren::Mobrush::Choices {

// One instance; it keeps nothing between decisions. A decision:
//   1. ChoicePairs fresh candidate pairs (not the player's list);
//   2. each estimated, negative side first: a positive choice is worth the bot's crowd after
//      it (Plus n: n; Multiply n: bot x n), a negative one the player's loss (Subtract n: n;
//      Divide n: player - player / n), or the most (2147483647) when it would wipe the
//      player's crowd out;
//   3. both sides sorted ascending by worth (stably: ties keep the candidates' order);
//   4. one of each picked by GetIndex, positive first: from the better half with probability
//      (Difficulty + 1) / 10, else from the worse half.
// The two picks are independent and usually come from different candidates.
class ChooseGenerator final : public IChooseGenerator {
public:
    static constexpr std::int32_t kWinEstimation = 2147483647;

    explicit ChooseGenerator(Eng::Injector& injector);

    ChoicePair Generate() override;

    std::vector<EstimatedChoicePair> GetChoicesEstimations(const std::vector<ChoicePair>& pairs) const;
    std::vector<ChoicePtr> GetSortedByPositive(const std::vector<EstimatedChoicePair>& estimations) const;
    std::vector<ChoicePtr> GetSortedByNegative(const std::vector<EstimatedChoicePair>& estimations) const;
    ChoicePtr GetPositiveChoice(const std::vector<EstimatedChoicePair>& estimations) const;
    ChoicePtr GetNegativeChoice(const std::vector<EstimatedChoicePair>& estimations) const;
    // Throws std::out_of_range for an empty list.
    ChoicePtr GetChoice(const std::vector<ChoicePtr>& choices) const;
    // r uniform in 0..9: r <= Difficulty picks uniformly from [count / 2, count), otherwise
    // from [0, count / 2) (an empty range gives its start).
    std::int32_t GetIndex(std::int32_t count) const;
    std::int32_t GetDifficulty() const;
    std::int32_t EstimatePositive(const Choice& choice) const;
    std::int32_t EstimateNegative(const Choice& choice) const;
    std::int32_t EstimateSubtractOperation(const Choice& choice) const;
    // A divisor of 0 gives a quotient of 0 (a win), not an error.
    std::int32_t EstimateDivideOperation(const Choice& choice) const;
    static bool IsWin(std::int64_t futureUnitsCount) { return futureUnitsCount <= 0; }

private:
    std::shared_ptr<IChoicePairProvider> pairs_;
    std::shared_ptr<Characters::IUnitCountProvider> counts_;
    std::shared_ptr<LevelBased::ILevelProvider> levelProvider_;
};

}  // namespace Halvren::Mobrush::Choices
