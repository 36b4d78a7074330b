// Small pieces the level tests share: area templates, level records, fake save services.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/di/Container.h"
#include "src/levels/AreaTemplate.h"
#include "src/levels/LevelBasedConfigs.h"
#include "src/saves/SaveScheduler.h"
#include "src/saves/SaveablesRegistry.h"

namespace Halvren::LevelBased::Testing {

// Counts the injections of the area it sits on.
class InjectedMarker : public Eng::Component, public Eng::IInjectable {
public:
    void Inject(Eng::Injector&) override { ++injections; }
    int injections = 0;
};

// Registers "Levels/Generated/<path>" with an AreaTemplate of `areaId` (the path's own id by
// default) at its root, and unregisters it again when it goes. `builds` counts the trees made.
class TestArea {
public:
    explicit TestArea(std::string path, std::string areaId = {})
        : path_(AreaTemplate::PathOf(path)), builds_(std::make_shared<int>(0)) {
        if (areaId.empty()) areaId = path;
        Eng::Templates::Register(path_, [areaId, builds = builds_](Eng::GameObject& root) {
            ++*builds;
            root.AddComponent<AreaTemplate>().areaId = areaId;
            root.AddComponent<InjectedMarker>();
        });
    }
    ~TestArea() { Eng::Templates::Unregister(path_); }
    TestArea(const TestArea&) = delete;
    TestArea& operator=(const TestArea&) = delete;

    int builds() const { return *builds_; }
    const Eng::Template& get() const { return *Eng::Templates::Find(path_); }

private:
    std::string path_;
    std::shared_ptr<int> builds_;
};

// Forgets every area template, so that a test sees only its own.
inline void UnregisterAllAreas() {
    for (const std::string& path : Eng::Templates::List(std::string(AreaTemplate::kFolder))) Eng::Templates::Unregister(path);
}

inline LevelConfig Record(std::string levelId, std::string areaId, bool isTutorial = false) {
    LevelConfig config;
    config.LevelId = std::move(levelId);
    config.AreaId = std::move(areaId);
    config.InitialUnits = 10;
    config.ChoicePairs = 2;
    config.Difficulty = 1;
    config.IsTutorial = isTutorial;
    return config;
}

inline std::shared_ptr<LevelBasedConfigs> Configs(std::vector<std::string> tutorials, std::vector<std::string> mains,
                                                  std::vector<LevelConfig> records, LevelSettings settings = {}) {
    auto configs = std::make_shared<LevelBasedConfigs>();
    StraightLevelsOrder order;
    order.TutorialLevelsOrder = std::move(tutorials);
    order.MainLevelsOrder = std::move(mains);
    configs->SetLevelsOrder(std::move(order));
    configs->SetLevelConfigs(std::move(records));
    configs->SetLevelSettings(settings);
    return configs;
}

class CountingScheduler : public Vorn::Saves::ISaveScheduler {
public:
    void ScheduleSave() override { ++scheduled; }
    int scheduled = 0;
};

}  // namespace Halvren::LevelBased::Testing
