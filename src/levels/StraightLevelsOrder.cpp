// Which level is played at which level number: tutorial levels, main levels, then a rule.
#include "src/levels/StraightLevelsOrder.h"

#include <stdexcept>

#include "engine/core/Random.h"

namespace Halvren::LevelBased {

// Resolves a level number in two steps: a lookup among the results already held, then, on a miss,
// a calculation that goes through the tutorials, the main levels and the configured rule for
// numbers past both. The held result wins, so changing the public fields later doesn't affect
// numbers already asked for. A calculation that throws stores nothing, and the same number is
// worked out again next time. The JSON description at the end ties the public fields to their
// keys.
OrderedLevel StraightLevelsOrder::GetLevelOrder(std::int32_t levelNumber) const {
    if (auto it = cache_.find(levelNumber); it != cache_.end()) return it->second;
    OrderedLevel level = Compute(levelNumber);
    cache_.emplace(levelNumber, level);
    return level;
}

OrderedLevel StraightLevelsOrder::Compute(std::int32_t levelNumber) const {
    if (levelNumber < 1) {
        throw std::out_of_range("Level number " + std::to_string(levelNumber) + " is below 1");
    }
    const std::int64_t index = static_cast<std::int64_t>(levelNumber) - 1;
    const auto tutorials = static_cast<std::int64_t>(TutorialLevelsOrder.size());
    if (index < tutorials) return OrderedLevel(TutorialLevelsOrder[static_cast<std::size_t>(index)], true);

    const std::int64_t k = index - tutorials;
    const auto mains = static_cast<std::int64_t>(MainLevelsOrder.size());
    if (k < mains) return OrderedLevel(MainLevelsOrder[static_cast<std::size_t>(k)], false);
    // Tested only once the tutorials are used up, so an empty main list does no harm to tutorial
    // numbers. Below this point back() and the modulo can rely on at least one main level.
    if (mains == 0) throw std::logic_error("Sequence contains no elements: MainLevelsOrder is empty");

    // With cycling off, RandomEnabled has no effect.
    if (!CyclingEnabled) return OrderedLevel(MainLevelsOrder.back(), false);
    if (RandomEnabled) {
        if (RandomStartNumber < 1 || RandomStartNumber > mains) {
            throw std::out_of_range("RandomStartNumber " + std::to_string(RandomStartNumber) + " is outside 1.." +
                                    std::to_string(mains));
        }
        const int drawn = Eng::Random::Range(RandomStartNumber - 1, static_cast<int>(mains));
        return OrderedLevel(MainLevelsOrder[static_cast<std::size_t>(drawn)], false);
    }
    if (CyclingStartNumber < 1 || CyclingStartNumber > mains) {
        throw std::out_of_range("CyclingStartNumber " + std::to_string(CyclingStartNumber) + " is outside 1.." +
                                std::to_string(mains));
    }
    const std::int64_t start = CyclingStartNumber - 1;
    const std::int64_t tail = mains - start;
    // With 2 tutorials, 5 main levels and CyclingStartNumber 3, level 8 has k = 5, start = 2 and
    // tail = 3, giving index 2, the third main level. Levels 9 and 10 give 3 and 4, and level 11
    // wraps to 2.
    return OrderedLevel(MainLevelsOrder[static_cast<std::size_t>(start + (k - mains) % tail)], false);
}

}  // namespace Halvren::LevelBased

namespace Vorn::Configs {

using Halvren::LevelBased::StraightLevelsOrder;

const JsonRecordDescription<StraightLevelsOrder>& JsonRecord<StraightLevelsOrder>::Description() {
    static const auto description =
        JsonRecordDescription<StraightLevelsOrder>("Halvren.LevelBased.StraightLevelsOrder")
            .Member("CyclingEnabled", &StraightLevelsOrder::CyclingEnabled)
            .Member("CyclingStartNumber", &StraightLevelsOrder::CyclingStartNumber)
            .Member("RandomEnabled", &StraightLevelsOrder::RandomEnabled)
            .Member("RandomStartNumber", &StraightLevelsOrder::RandomStartNumber)
            .Member("TutorialLevelsOrder", &StraightLevelsOrder::TutorialLevelsOrder)
            .Member("MainLevelsOrder", &StraightLevelsOrder::MainLevelsOrder);
    return description;
}

}  // namespace Vorn::Configs
