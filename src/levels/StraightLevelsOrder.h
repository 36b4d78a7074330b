// Which level is played at which level number: tutorial levels, main levels, then a rule.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "src/configs/JsonCodec.h"
#include "src/levels/LevelRecords.h"

namespace Halvren::LevelBased {

// Past the last main level: the last one again, a cycle through the tail from
// CyclingStartNumber, or (cycling and random) a random one from RandomStartNumber on. Start
// numbers are 1-based positions in MainLevelsOrder. Main thread.
class StraightLevelsOrder {
public:
    bool CyclingEnabled = false;
    std::int32_t CyclingStartNumber = 1;
    bool RandomEnabled = false;
    std::int32_t RandomStartNumber = 1;
    std::vector<std::string> TutorialLevelsOrder;
    std::vector<std::string> MainLevelsOrder;

    // The level for a 1-based level number, kept once computed: a random level drawn for a
    // number is that number's level until the order is configured anew. Fails with
    // std::out_of_range for a number below 1 or a start number outside 1..M, and with
    // std::logic_error when the main list is empty but needed.
    OrderedLevel GetLevelOrder(std::int32_t levelNumber) const;

private:
    OrderedLevel Compute(std::int32_t levelNumber) const;

    mutable std::map<std::int32_t, OrderedLevel> cache_;
};

}  // namespace Halvren::LevelBased

namespace Vorn::Configs {
template <>
struct JsonRecord<Halvren::LevelBased::StraightLevelsOrder> {
    static const JsonRecordDescription<Halvren::LevelBased::StraightLevelsOrder>& Description();
};
}  // namespace Vorn::Configs
