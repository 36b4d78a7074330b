// The level debug views on a debug panel's "Level" tab, over a level provider that records
// what it is asked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/di/SignalBus.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelSignals.h"
#include "tests/src/debug/DebugPanelFixture.h"
#include "tests/src/levels/LevelTestSupport.h"

namespace Halvren::LevelBased::Testing {

// Level `n` is the record given, on the test area; MoveTo of a number in `unbuildable` fails
// as a level without its area does.
class RecordingLevelProvider : public ILevelProvider {
public:
    explicit RecordingLevelProvider(const Eng::Template& area) : area_(area) {}

    std::int32_t CurrentLevelNumber() const override { return number; }
    std::shared_ptr<const Level> CurrentLevel() const override { return level; }
    void MoveToNext() override { MoveTo(number + 1); }
    void MoveTo(std::int32_t levelNumber) override {
        for (std::int32_t refused : unbuildable)
            if (refused == levelNumber) throw std::invalid_argument("Area with id area_x wasn't found");
        level = GetLevelByNumber(levelNumber);
        number = levelNumber;
        movedTo.push_back(levelNumber);
    }
    std::shared_ptr<const Level> GetLevelByNumber(std::int32_t levelNumber) override {
        return std::make_shared<Level>(levelNumber, std::make_shared<LevelConfig>(record), area_,
                                       std::make_shared<Mobrush::Player>(), std::make_shared<Mobrush::Bot>());
    }

    LevelConfig record = Record("main_01", "area_01");
    std::int32_t number = 1;
    std::shared_ptr<const Level> level;
    std::vector<std::int32_t> movedTo;
    std::vector<std::int32_t> unbuildable;

private:
    const Eng::Template& area_;
};

class LevelDebugFixture : public Vorn::Debug::Testing::DebugPanelFixture {
public:
    LevelDebugFixture() {
        Vorn::Debug::Testing::RegisterPanelTemplate();
        bus->DeclareSignal<LevelRestarting>();
        bus->DeclareSignal<LevelCompleting>();
        bus->DeclareSignal<LevelFailing>();
        container.BindInstance(bus);
        container.Bind<ILevelProvider>().FromInstance<RecordingLevelProvider>(levels);
        levels->level = levels->GetLevelByNumber(1);
    }

    // Opens the panel and shows its "Level" tab.
    Vorn::Debug::DebugPanel& OpenLevelTab() {
        Vorn::Debug::DebugPanel& panel = OpenPanel();
        panel.ActivateTab(*panel.tabs()[1]);
        harness.RunFrames(1);
        return panel;
    }
    template <class T>
    T* Find() {
        return harness.engine().scenes().FindObjectOfType<T>();
    }

    TestArea area{"area_01"};
    std::shared_ptr<Eng::SignalBus> bus = std::make_shared<Eng::SignalBus>();
    std::shared_ptr<RecordingLevelProvider> levels = std::make_shared<RecordingLevelProvider>(area.get());
};

}  // namespace Halvren::LevelBased::Testing
