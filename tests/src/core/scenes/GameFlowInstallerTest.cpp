// Tests of the flow module: its bindings and the start sequence it is given.
#include "src/core/scenes/GameFlowInstaller.h"

#include <string>
#include <vector>

#include "src/core/app/StartApp.h"
#include "src/core/app/StartModulesCommand.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/core/scenes/GameStartedAwaiter.h"
#include "src/core/scenes/InitSplashCommand.h"
#include "src/core/scenes/RemoveSplashCommand.h"
#include "src/core/scenes/SwitchSceneCommand.h"
#include "tests/src/core/scenes/SceneFixture.h"

namespace Halvren::Flow {
namespace {

using Vorn::Core::SignalCommandWrapper;
using Vorn::Core::StartApp;

// Installs the flow module into a container and checks what it binds, which commands it attaches
// to StartApp, and how the sequence ends when a step fails. The sequence is not built into the
// module: it comes from a function given to the constructor, and this fixture gives one with four
// steps. The module is installed and the installers' holder bound before the container starts;
// only then do the tests resolve or fire.
class GameFlowInstallerTest : public Testing::SceneFixture {
protected:
    void SetUp() override {
        Install(flow);
        // An empty list is enough: the one fixture test that fires StartApp stops at the first
        // step, and the others only look at the bindings.
        container->Bind<Vorn::Core::ContextInstallersHolder>().FromInstance(
            std::make_shared<Vorn::Core::ContextInstallersHolder>(std::vector<std::shared_ptr<Vorn::Core::IModuleInstaller>>{}));
        container->Start();
    }
    // The function receives the StartApp chain by reference, and the order of the To calls is the
    // order of the steps. As a member, the module is ready before SetUp installs it.
    GameFlowInstaller flow{[](Vorn::Core::SignalCommandBinder<StartApp>& chain) {
        chain.To<InitSplashCommand>()
            .To<Vorn::Core::StartModulesCommand>()
            .To<SwitchToGameCommand>()
            .To<RemoveSplashCommand>();
    }};
};

TEST_F(GameFlowInstallerTest, BindsTheSplashTheAwaiterAndDeclaresGameSceneLoaded) {
    EXPECT_EQ(flow.Name(), "Game.Flow");
    EXPECT_EQ(flow.Priority(), Vorn::Core::Priority::Simple);
    EXPECT_EQ(flow.SupportedBuildType(), Vorn::Core::BuildType::Any);
    ASSERT_NE(flow.ModuleInitializer(), nullptr);
    // Equal pointers from two resolves show one shared splash and not a new one each time.
    EXPECT_EQ(container->Resolve<ISplash>(), container->Resolve<ISplash>());
    // The awaiter must be one object under both types; otherwise the instance that gets
    // initialized would not be the one others resolve. The cast brings both sides to the same
    // pointer type for the comparison.
    EXPECT_EQ(std::static_pointer_cast<Eng::IInitializable>(container->Resolve<GameStartedAwaiter>()),
              container->Resolve<Eng::IInitializable>());
    EXPECT_TRUE(bus->IsDeclared<GameSceneLoaded>());
}

TEST_F(GameFlowInstallerTest, BindsStartAppToTheSequenceItWasGiven) {
    // The fixture's module was made with the core's own steps as its sequence.
    auto wrappers = container->ResolveAll<SignalCommandWrapper<StartApp>>();
    ASSERT_EQ(wrappers.size(), 1u);
    std::vector<std::string> names;
    for (const auto& c : wrappers[0]->commands()) names.push_back(c.name);
    // The comparison covers order as well as content, so swapping two steps in the fixture's
    // function would fail here.
    EXPECT_EQ(names, (std::vector<std::string>{Eng::TypeName<InitSplashCommand>(),
                                               Eng::TypeName<Vorn::Core::StartModulesCommand>(),
                                               Eng::TypeName<SwitchToGameCommand>(),
                                               Eng::TypeName<RemoveSplashCommand>()}));
}

TEST(GameFlowInstaller, WithoutASequenceStartAppStartsNothing) {
    Eng::Testing::EngineHarness harness;
    Eng::Container container;
    container.BindInstance(std::make_shared<Eng::SignalBus>());
    GameFlowInstaller flow;
    // Injected before InstallBindings, since the module is given the container in no other way
    // here. The bus is bound first so that it is available by then.
    container.Inject(flow);
    flow.InstallBindings();
    container.Start();
    // Expects no wrapper at all, not one with an empty list, so a firing has no run to begin.
    EXPECT_TRUE(container.ResolveAll<SignalCommandWrapper<StartApp>>().empty());
}

TEST_F(GameFlowInstallerTest, WithoutASplashViewTheSequenceStopsAtItsFirstStep) {
    Open("Loader");
    bus->Fire<StartApp>();
    // Thirty frames give later steps time to show themselves if the sequence wrongly went on. The
    // scene list at the end, still only "Loader", shows that no switch of scenes took place.
    harness.RunFrames(30);
    EXPECT_TRUE(harness.capture().Contains(
        "Error occurred while processing command for signal: Vorn.Core.StartApp. See next log for more details"));
    EXPECT_TRUE(harness.capture().Contains("No SplashView found in the open scenes"));
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Loader"}));
}

}  // namespace
}  // namespace Halvren::Flow
