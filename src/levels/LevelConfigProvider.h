// Finds the level record of a level id.
#pragma once

#include <memory>
#include <string>

#include "engine/di/Container.h"
#include "src/levels/LevelBasedConfigs.h"

namespace Halvren::LevelBased {

class ILevelConfigProvider {
public:
    virtual ~ILevelConfigProvider() = default;
    // The first record whose LevelId equals `levelId` (exact comparison); fails with
    // std::invalid_argument "Cannot find config for " + levelId when none does.
    virtual LevelConfig GetConfigFor(const std::string& levelId) const = 0;
};

class LevelConfigProvider : public ILevelConfigProvider {
public:
    explicit LevelConfigProvider(Eng::Injector& injector)
        : configs_(injector.Resolve<LevelBasedConfigs>()) {}
    explicit LevelConfigProvider(std::shared_ptr<const LevelBasedConfigs> configs) : configs_(std::move(configs)) {}

    LevelConfig GetConfigFor(const std::string& levelId) const override;

private:
    std::shared_ptr<const LevelBasedConfigs> configs_;
};

}  // namespace Halvren::LevelBased
