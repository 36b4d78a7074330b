// The program's start sequence: its nine steps in order, bound by the flow module.
#include "src/startup/StartSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/di/SignalBus.h"
#include "src/configs/ApplyFetchedConfigsCommand.h"
#include "src/configs/InitConfigsFetchingCommand.h"
#include "src/core/app/ContextInstallersHolder.h"
#include "src/core/app/StartModulesCommand.h"
#include "src/core/flow/SignalCommandWrapper.h"
#include "src/core/scenes/GameFlowInstaller.h"
#include "src/core/scenes/InitSplashCommand.h"
#include "src/core/scenes/RemoveSplashCommand.h"
#include "src/core/scenes/SwitchSceneCommand.h"
#include "src/saves/StartProcessingSavesCommand.h"
#include "src/saves/TryUnblockSavesCommand.h"
#include "src/saves/WaitAndApplySaveCommand.h"
#include "src/startup/ModuleRoster.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

// Takes the installer of the "Game.Flow" entry out of the module roster, runs it against a fresh
// container and reads back the commands bound to StartApp. The order of the set-up counts: the bus
// with StartApp declared is bound first, then the installer is injected and installs its bindings,
// and the container is started before anything is resolved. The command names are compared as a
// whole list, so a missing, extra or moved step fails the test.
TEST(StartSequence, TheFlowModuleOfTheRosterBindsTheNineStepsInOrder) {
    Eng::Testing::EngineHarness harness;
    std::shared_ptr<IModuleInstaller> flow;
    // The loop runs on after a match, so of two such entries the last would be used. Without a
    // match flow stays null, and the assertion ends the test before flow is dereferenced.
    for (const auto& entry : ModuleRoster())
        if (entry.package == "Game.Flow") flow = entry.create();
    ASSERT_NE(flow, nullptr);

    Eng::Container container;
    auto bus = std::make_shared<Eng::SignalBus>();
    bus->DeclareSignal<StartApp>();  // the core module's
    container.BindInstance(bus);
    Eng::Installer& installer = *flow->ContextInstaller();
    container.Inject(installer);
    installer.InstallBindings();
    container.Start();

    // Configuration is filled before the save is applied, and nothing is saved before that.
    const std::vector<std::string> expected = {
        Eng::TypeName<Halvren::Flow::InitSplashCommand>(),
        Eng::TypeName<Vorn::Configs::InitConfigsFetchingCommand>(),
        Eng::TypeName<Vorn::Saves::StartProcessingSavesCommand>(),
        Eng::TypeName<StartModulesCommand>(),
        Eng::TypeName<Vorn::Configs::ApplyFetchedConfigsCommand>(),
        Eng::TypeName<Vorn::Saves::WaitAndApplySaveCommand>(),
        Eng::TypeName<Vorn::Saves::TryUnblockSavesCommand>(),
        Eng::TypeName<Halvren::Flow::SwitchToGameCommand>(),
        Eng::TypeName<Halvren::Flow::RemoveSplashCommand>(),
    };
    // A second wrapper would mean a second list of steps for the same signal. The size check also
    // keeps wrappers[0] in range.
    auto wrappers = container.ResolveAll<SignalCommandWrapper<StartApp>>();
    ASSERT_EQ(wrappers.size(), 1u);
    std::vector<std::string> names;
    for (const auto& c : wrappers[0]->commands()) names.push_back(c.name);
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace Vorn::Core
