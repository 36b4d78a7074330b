// A small world for the scene tests: an engine, a started container with the core module,
// and the three scenes built from test builders.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/core/app/CoreInstaller.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::Flow::Testing {

// Builds an engine harness, a signal bus and a container with the core bindings installed, and
// registers four small scenes that tests can open by name. Objects reported by the engine's hook
// are injected from the container, and scene loads and unloads are written to events in the order
// they happen. The container is not started here: a derived SetUp first adds its own bindings and
// then calls Start.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() {
        bus = std::make_shared<Eng::SignalBus>();
        container = std::make_unique<Eng::Container>();
        container->BindInstance(bus);
        Install(core);
        harness.engine().SetObjectHook([this](Eng::GameObject& root) { container->InjectGameObject(root); });
        harness.engine().scenes().AddLoadedListener([this](Eng::Scene& s) { events.push_back("loaded " + s.name()); });
        harness.engine().scenes().AddUnloadedListener([this](Eng::Scene& s) { events.push_back("unloaded " + s.name()); });
        for (const char* name : {"Splash", "Loader", "Game", "Extra"})
            Eng::SceneManager::Register(name, [name](Eng::Scene& s) { s.CreateRoot(std::string(name) + " root"); });
    }
    ~SceneFixture() override {
        // The object hook reaches the container through this fixture, so the engine has to shut
        // down while the container still exists.
        harness.Shutdown();
        container.reset();
    }

    void Install(Eng::Installer& installer) {
        container->Inject(installer);
        installer.InstallBindings();
    }
    void Open(const std::string& name) {
        auto op = harness.engine().scenes().LoadSceneAsync(name, Eng::LoadSceneMode::Additive);
        // ASSERT_TRUE returns from this helper alone: a scene that does not open in time fails the
        // test, but the caller's next lines still run.
        ASSERT_TRUE(harness.RunUntil([&] { return op->isDone(); }, 5)) << name;
    }
    std::vector<std::string> OpenScenes() {
        std::vector<std::string> names;
        auto& scenes = harness.engine().scenes();
        for (std::size_t i = 0; i < scenes.sceneCount(); ++i) names.push_back(scenes.GetSceneAt(i).name());
        return names;
    }
    std::string ActiveScene() {
        auto* active = harness.engine().scenes().activeScene();
        // No active scene reads as an empty name, so a comparison with a real name fails instead
        // of dereferencing null.
        return active ? active->name() : "";
    }

    Eng::Testing::EngineHarness harness;
    std::shared_ptr<Eng::SignalBus> bus;
    std::unique_ptr<Eng::Container> container;
    Vorn::Core::CoreInstaller core;
    std::vector<std::string> events;
};

}  // namespace Halvren::Flow::Testing
