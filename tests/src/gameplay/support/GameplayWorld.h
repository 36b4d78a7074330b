// A small world for the gameplay tests: an engine on the virtual clock stepping physics once a
// frame, a container with the signal bus and the level signals, one level of the test's
// choosing, the level module's state tracker, and settings assets written by the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/Physics.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelSignals.h"
#include "src/levels/LevelStateTracker.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::Mobrush::Testing {

// One frame of 0.02 s: one physics step per frame, so frames and steps can be counted alike.
inline Eng::Testing::HarnessOptions OneStepPerFrame() {
    Eng::Testing::HarnessOptions options;
    options.frameSeconds = 0.02;
    return options;
}

// Holds the one level a test plays.
class FixtureLevelProvider final : public LevelBased::ILevelProvider {
public:
    std::int32_t CurrentLevelNumber() const override { return level ? level->LevelNumber() : 0; }
    std::shared_ptr<const LevelBased::Level> CurrentLevel() const override { return level; }
    void MoveToNext() override { throw std::logic_error("the fixture plays one level"); }
    void MoveTo(std::int32_t) override { throw std::logic_error("the fixture plays one level"); }
    std::shared_ptr<const LevelBased::Level> GetLevelByNumber(std::int32_t) override { return level; }

    std::shared_ptr<const LevelBased::Level> level;
};

class GameplayWorld {
public:
    explicit GameplayWorld(Eng::Testing::HarnessOptions options = OneStepPerFrame())
        : harness(options),
          bus(std::make_shared<Eng::SignalBus>()),
          container(std::make_unique<Eng::Container>()),
          levels(std::make_shared<FixtureLevelProvider>()) {
        Eng::PhysicsSettings::ResetLayerCollisions();
        std::filesystem::create_directories(assets.path() / "Settings");
        previousRoot_ = Eng::Resources::root();
        Eng::Resources::SetRoot(assets.path());
        DeclareLevelSignals();
        state = std::make_shared<LevelBased::LevelStateTracker>(bus);
        state->Initialize();
        container->BindInstance(bus);
        container->Bind<LevelBased::ILevelProvider>().FromInstance(levels);
        container->Bind<LevelBased::ILevelStateProvider>().FromInstance(state);
        harness.engine().SetObjectHook([this](Eng::GameObject& root) { container->InjectGameObject(root); });
        Eng::Templates::Register(kAreaPath, [](Eng::GameObject&) {});
    }

    ~GameplayWorld() {
        harness.Shutdown();
        container.reset();
        Eng::PhysicsSettings::ResetLayerCollisions();
        // The resources are process-wide: later tests find them where they were.
        Eng::Resources::SetRoot(previousRoot_);
    }

    GameplayWorld(const GameplayWorld&) = delete;
    GameplayWorld& operator=(const GameplayWorld&) = delete;

    // Makes a level of this record current, with a new pair of crowd owners, on the area
    // template of `areaPath` (an empty one unless a test registers its own).
    const LevelBased::Level& UseLevel(std::int32_t initialUnits, std::int32_t choicePairs = 2, std::int32_t difficulty = 0,
                                      const std::string& areaPath = kAreaPath) {
        auto config = std::make_shared<LevelBased::LevelConfig>();
        config->LevelId = "fixture";
        config->AreaId = "fixture";
        config->InitialUnits = initialUnits;
        config->ChoicePairs = choicePairs;
        config->Difficulty = difficulty;
        levels->level = std::make_shared<LevelBased::Level>(1, config, *Eng::Templates::Find(areaPath),
                                                            std::make_shared<Player>(), std::make_shared<Bot>());
        return *levels->level;
    }

    // A settings asset "Settings/<name>.json" for the holders to load.
    void WriteSettings(const std::string& name, const std::string& json) {
        std::ofstream(assets.path() / "Settings" / (name + ".json")) << json;
    }
    // The game's own settings asset of that name, as shipped.
    void CopyShippedSettings(const std::string& name) {
        const auto file = "Settings/" + name + ".json";
        std::filesystem::copy_file(harness.engine().assetsDir() / file, assets.path() / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    void ReadyLevel() { bus->Fire(LevelBased::LevelReadyToStart{levels->level}); }
    void StartLevel() { bus->Fire<LevelBased::LevelStarted>(); }

    // The level signals fired so far, by name, in order.
    std::vector<std::string> fired;

    Eng::Testing::TempDir assets;
    Eng::Testing::EngineHarness harness;
    std::shared_ptr<Eng::SignalBus> bus;
    std::unique_ptr<Eng::Container> container;
    std::shared_ptr<FixtureLevelProvider> levels;
    std::shared_ptr<LevelBased::LevelStateTracker> state;

    static constexpr const char* kAreaPath = "Test/Gameplay/Areas/fixture";

private:
    std::filesystem::path previousRoot_;

    template <class S>
    void Declare(const char* name) {
        bus->DeclareSignal<S>();
        bus->Subscribe<S>([this, name] { fired.emplace_back(name); });
    }

    void DeclareLevelSignals() {
        using namespace LevelBased;
        Declare<SwitchingToHome>("SwitchingToHome");
        Declare<PrepareLevel>("PrepareLevel");
        Declare<LevelReadyToStart>("LevelReadyToStart");
        Declare<SkippingHome>("SkippingHome");
        Declare<SwitchingToGame>("SwitchingToGame");
        Declare<LevelStarted>("LevelStarted");
        Declare<LevelCompleting>("LevelCompleting");
        Declare<LevelCompleted>("LevelCompleted");
        Declare<LevelFinish>("LevelFinish");
        Declare<ProcessFail>("ProcessFail");
        Declare<LevelRestarting>("LevelRestarting");
        Declare<LevelFailing>("LevelFailing");
        Declare<LevelFailed>("LevelFailed");
        Declare<LevelEnding>("LevelEnding");
        Declare<LevelEnded>("LevelEnded");
    }
};

}  // namespace Halvren::Mobrush::Testing
