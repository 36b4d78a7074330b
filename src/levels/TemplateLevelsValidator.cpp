// Matches level records with the area templates under "Levels/Generated".
#include "src/levels/TemplateLevelsValidator.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "src/levels/AreaTemplate.h"

namespace Halvren::LevelBased {

namespace {

// Gathers the area ids of the templates in the folder, compares them with the level records and
// returns the findings as one text. HasErrors gets its verdict by searching that text for this
// tag, so the error lines and the search have to share the constant. Unused areas are reported
// with a different tag and don't count as errors.
constexpr const char* kErrorTag = " <color=red>Error</color> ";

}  // namespace

std::string TemplateLevelsValidator::Validate(const std::vector<LevelConfig>& configs) {
    std::vector<std::string> areaIds;
    std::string broken;
    for (const std::string& path : Eng::Templates::List(std::string(AreaTemplate::kFolder))) {
        const Eng::Template* area = Eng::Templates::Find(path);
        try {
            const AreaTemplate* root = area ? area->Prototype().GetComponent<AreaTemplate>() : nullptr;
            if (root == nullptr) {
                broken += kErrorTag + std::string("Area prefab at <color=red>") + path +
                          "</color> has no AreaTemplate at its root!\n";
                continue;
            }
            // Repeated ids are kept, which is how the matching below can find several areas for
            // one record. Templates that failed are left out of the count.
            areaIds.push_back(root->AreaId());
        } catch (const std::exception& error) {
            broken += kErrorTag + std::string("Area prefab at <color=red>") + path + "</color> can't be loaded: " +
                      Eng::DescribeException(error) + "\n";
        }
    }

    // Built after the loop because the area count is known only then; the template errors
    // collected meanwhile follow the two counts.
    std::string report = "<color=yellow>Level configs to areas prefabs matching verification:</color>\n";
    report += "Amount of area prefabs loaded: " + std::to_string(areaIds.size()) + ";\n";
    report += "Amount of levels loaded: " + std::to_string(configs.size()) + "\n";
    report += broken;

    // Runs parallel to areaIds, index by index.
    std::vector<bool> used(areaIds.size(), false);
    for (const LevelConfig& config : configs) {
        bool matched = false;
        for (std::size_t i = 0; i < areaIds.size(); ++i) {
            // With areas A, B, A and a single record for A, index 0 sets the match, index 2 adds
            // one "multiple" error, and B is left for the warning below.
            if (areaIds[i] != config.AreaId) continue;
            used[i] = true;
            if (matched) {
                report += kErrorTag + std::string("Level config with id: <color=red>") + config.LevelId +
                          "</color> has multiple areas id matching!\n";
            }
            matched = true;
        }
        if (!matched) {
            report += kErrorTag + std::string("Level config with id: <color=red>") + config.LevelId +
                      "</color> hasn't matching areas prefab with id <color=red>" + config.AreaId + "</color>!\n";
        }
    }
    for (std::size_t i = 0; i < areaIds.size(); ++i) {
        if (!used[i]) {
            report += " <color=yellow>Warning</color> Area prefab with id <color=yellow>" + areaIds[i] +
                      "</color> wasn't used in current levels list.\n";
        }
    }
    return report;
}

bool TemplateLevelsValidator::HasErrors(const std::string& report) {
    return report.find(kErrorTag) != std::string::npos;
}

}  // namespace Halvren::LevelBased
