// Matches level records with the area templates under "Levels/Generated".
#pragma once

#include <string>
#include <vector>

#include "src/levels/ILevelsValidator.h"

namespace Halvren::LevelBased {

// The report, line by line:
//   "<color=yellow>Level configs to areas prefabs matching verification:</color>"
//   "Amount of area prefabs loaded: <areas>;"  and  "Amount of levels loaded: <records>"
//   one error line per area template that cannot be built (a malformed description), with
//     its builder's error;
//   per record, in order: one error line for each match after the first ("has multiple areas
//     id matching!"), or one when nothing matched ("hasn't matching areas prefab with id");
//   one warning line per area no record uses.
// Error lines hold " <color=red>Error</color> " (HasErrors looks for it). Loading order is the
// template registry's (sorted by path). An area that cannot be built never stops the check.
class TemplateLevelsValidator final : public ILevelsValidator {
public:
    std::string Validate(const std::vector<LevelConfig>& configs) override;

    // Whether a report holds an error line.
    static bool HasErrors(const std::string& report);
};

}  // namespace Halvren::LevelBased
