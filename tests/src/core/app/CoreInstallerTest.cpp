// Tests of the core module: the one routine runner and the start signal.
#include "src/core/app/CoreInstaller.h"

#include <gtest/gtest.h>

#include "engine/di/SignalBus.h"
#include "src/core/app/FrameRoutineRunner.h"
#include "src/core/app/StartApp.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

// Checks that CoreInstaller declares StartApp and binds a single FrameRoutineRunner, then runs
// this endless counting routine on the runner to see that it is driven by the engine's frames. The
// test takes the installer through its steps by hand: the bus goes into the container first, then
// come Inject, InstallBindings and Start.
Eng::FrameRoutine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await Eng::Wait::NextFrame{};
    }
}

TEST(CoreInstaller, BindsOneRoutineRunnerOnItsOwnObjectAndDeclaresStartApp) {
    Eng::Testing::EngineHarness h;
    Eng::Container container;
    auto bus = std::make_shared<Eng::SignalBus>();
    container.BindInstance(bus);
    CoreInstaller installer;
    EXPECT_EQ(installer.Name(), "Vorn.Core");
    EXPECT_EQ(installer.Priority(), Priority::Highest);
    EXPECT_EQ(installer.ModuleInitializer(), nullptr);
    container.Inject(static_cast<Eng::Installer&>(installer));
    installer.InstallBindings();
    container.Start();
    EXPECT_TRUE(bus->IsDeclared<StartApp>());
    Eng::Ref<FrameRoutineRunner> runner = container.Resolve<FrameRoutineRunner>();
    ASSERT_TRUE(runner.IsAlive());
    EXPECT_EQ(runner.Get(), container.Resolve<FrameRoutineRunner>().Get());
    // Resolving twice must not add a second component to the scene.
    EXPECT_EQ(h.engine().scenes().FindObjectsOfType<FrameRoutineRunner>().size(), 1u);
    int frames = 0;
    runner->StartRoutine(CountFrames(&frames));
    h.RunFrames(3);
    // One count when the routine starts and one for each of the three frames: 1 + 3 = 4.
    EXPECT_EQ(frames, 4);
}

}  // namespace
}  // namespace Vorn::Core
