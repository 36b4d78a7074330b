// Builds a level from the level order, its record and its area template.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Template.h"
#include "engine/di/Container.h"
#include "src/levels/Character.h"
#include "src/levels/ILevelBuilder.h"
#include "src/levels/LevelBasedConfigs.h"
#include "src/levels/LevelConfigProvider.h"

namespace Halvren::LevelBased {

// BuildLevel(n): the order's level for n, its record, its area (GetArea), two new crowd
// owners, and the record's IsTutorial set to whether the order took it from the tutorial
// list. The record is the level's own copy: a built level never changes afterwards, and the
// configuration object is left as it was filled.
// Main thread.
class TemplateLevelBuilder final : public ILevelBuilder {
public:
    explicit TemplateLevelBuilder(Eng::Injector& injector);
    TemplateLevelBuilder(std::shared_ptr<const LevelBasedConfigs> configs,
                         std::shared_ptr<const ILevelConfigProvider> configProvider,
                         std::shared_ptr<Mobrush::ICharacterBuilder> characterBuilder);

    std::shared_ptr<const Level> BuildLevel(std::int32_t levelNumber) override;

    // The area template registered as "Levels/Generated/" + `areaId` whose root carries an
    // AreaTemplate; kept once found, for the whole run. An id that is not one plain name
    // (a slash, "..", an absolute path: ids come from remote configuration) or that names
    // nothing fails with std::invalid_argument "Area with id <id> wasn't found". An area
    // whose template cannot be built (a malformed description) fails with its builder's
    // error, which names the file and the member at fault; it is tried again next time.
    const Eng::Template& GetArea(const std::string& areaId);

private:
    std::shared_ptr<const LevelBasedConfigs> configs_;
    std::shared_ptr<const ILevelConfigProvider> configProvider_;
    std::shared_ptr<Mobrush::ICharacterBuilder> characterBuilder_;
    std::map<std::string, const Eng::Template*> areas_;
};

}  // namespace Halvren::LevelBased
