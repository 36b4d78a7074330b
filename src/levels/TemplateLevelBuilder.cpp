// Builds a level from the level order, its record and its area template.
#include "src/levels/TemplateLevelBuilder.h"

#include <stdexcept>

#include "engine/core/Resources.h"
#include "src/levels/AreaTemplate.h"

namespace Halvren::LevelBased {

// Turns a level number into a finished Level by a chain of lookups: the order gives the level id,
// the id gives the record, and the record names the area. Both constructors end with the same
// three collaborators, as this one delegates to the other. A step that throws ends the build
// without a Level, but an area found by then stays held for later builds.
TemplateLevelBuilder::TemplateLevelBuilder(Eng::Injector& injector)
    : TemplateLevelBuilder(injector.Resolve<LevelBasedConfigs>(), injector.Resolve<ILevelConfigProvider>(),
                           injector.Resolve<Mobrush::ICharacterBuilder>()) {}

TemplateLevelBuilder::TemplateLevelBuilder(std::shared_ptr<const LevelBasedConfigs> configs,
                                           std::shared_ptr<const ILevelConfigProvider> configProvider,
                                           std::shared_ptr<Mobrush::ICharacterBuilder> characterBuilder)
    : configs_(std::move(configs)),
      configProvider_(std::move(configProvider)),
      characterBuilder_(std::move(characterBuilder)) {}

std::shared_ptr<const Level> TemplateLevelBuilder::BuildLevel(std::int32_t levelNumber) {
    const OrderedLevel order = configs_->LevelsOrder().GetLevelOrder(levelNumber);
    auto config = std::make_shared<LevelConfig>(configProvider_->GetConfigFor(order.LevelId()));
    // Looked up before the crowd owners are made, so a bad area id fails without creating them.
    const Eng::Template& area = GetArea(config->AreaId);
    auto player = characterBuilder_->CreatePlayer();
    auto bot = characterBuilder_->CreateBot();
    // Has to be set before the record is moved into the Level on the next line.
    config->IsTutorial = order.IsTutorial();
    return std::make_shared<const Level>(levelNumber, std::move(config), area, std::move(player), std::move(bot));
}

const Eng::Template& TemplateLevelBuilder::GetArea(const std::string& areaId) {
    if (auto it = areas_.find(areaId); it != areas_.end()) return *it->second;
    // An id that fails the name check becomes null here and ends in the same error as an unknown
    // one.
    const Eng::Template* area = Eng::Resources::IsSafeName(areaId)
                                    ? Eng::Templates::Find(AreaTemplate::PathOf(areaId))
                                    : nullptr;
    // Building the prototype is what loading the area means: a description at fault throws
    // here, before anything is placed.
    if (area == nullptr || area->Prototype().GetComponent<AreaTemplate>() == nullptr) {
        throw std::invalid_argument("Area with id " + areaId + " wasn't found");
    }
    // Reached only on success, so held pointers are non-null and failed ids are looked up again.
    areas_.emplace(areaId, area);
    return *area;
}

}  // namespace Halvren::LevelBased
