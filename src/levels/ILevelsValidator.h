// A development check of the level records against the stored areas.
#pragma once

#include <string>
#include <vector>

#include "src/levels/LevelRecords.h"

namespace Halvren::LevelBased {

class ILevelsValidator {
public:
    virtual ~ILevelsValidator() = default;
    // The report text, with the log's colour tags.
    virtual std::string Validate(const std::vector<LevelConfig>& configs) = 0;
};

}  // namespace Halvren::LevelBased
