// The level module: its bindings, its signals and flows, its hot keys, and the main loop the
// flows make.
#include "src/levels/LevelBasedInstaller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "src/core/flow/Command.h"
#include "src/core/flow/SignalCommandWrapper.h"
#include "src/core/flow/SignalWrapper.h"
#include "src/core/flow/WaitFrameCommand.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/levels/ILevelBuilder.h"
#include "src/levels/ILevelsValidator.h"
#include "src/levels/ITimeCounter.h"
#include "src/levels/InputCommands.h"
#include "src/levels/LevelDelayCommands.h"
#include "src/levels/LoadLevelCommand.h"
#include "src/levels/MoveToNextLevelCommand.h"
#include "src/levels/PrepareCurrentLevelCommand.h"
#include "src/levels/WindowCreationWrapper.h"
#include "src/levels/LevelConfigProvider.h"
#include "src/levels/LevelHotKeys.h"
#include "tests/src/levels/LevelWorld.h"

namespace Halvren::LevelBased {
namespace {

using Testing::LevelWorld;

// Stands for another module's command in a level flow.
template <int N>
class Marker : public Vorn::Core::Command {
public:
    // Finishes at once and changes nothing. Only the type matters: each N gives a distinct type
    // name, by which the flow test finds the step's place.
    Eng::Task<> Execute() override { return Eng::CompletedTask(); }
};

// Fills each of the five places where other modules may add steps with a different marker, so that
// two swapped places would show up in the lists of names.
LevelFlowSteps MarkedSteps() {
    LevelFlowSteps steps;
    // The chain's type is a template parameter of the generic lambda, so the call needs the
    // "template" keyword to parse.
    steps.home = [](auto& chain) { chain.template To<Marker<1>>(); };
    steps.levelReady = [](auto& chain) { chain.template To<Marker<2>>(); };
    steps.started = [](auto& chain) { chain.template To<Marker<3>>(); };
    steps.ended = [](auto& chain) { chain.template To<Marker<4>>(); };
    steps.processFail = [](auto& chain) { chain.template To<Marker<5>>(); };
    return steps;
}

// Delays in seconds. The loading delay has no default, so each test that runs the loop states how
// long preparation takes.
LevelSettings Delays(float loading, float complete = 1.5f, float fail = 1.5f) {
    LevelSettings settings;
    settings.LevelLoadingDelay = loading;
    settings.LevelCompleteDelay = complete;
    settings.LevelFailDelay = fail;
    return settings;
}

// Lists the type names of the commands bound to signal S, in the order they were chained. A signal
// without a wrapper gives an empty list, just as a wrapper without commands does, so an empty
// result does not tell the two apart. More than one wrapper for a signal is reported as a failure,
// and the first is then read.
template <class S>
std::vector<std::string> FlowOf(Eng::Container& container) {
    auto wrappers = container.ResolveAll<Vorn::Core::SignalCommandWrapper<S>>();
    if (wrappers.empty()) return {};
    EXPECT_EQ(wrappers.size(), 1u) << Eng::TypeName<S>();
    std::vector<std::string> names;
    for (const auto& command : wrappers[0]->commands()) names.push_back(command.name);
    return names;
}

// The same naming that FlowOf's results are compared with, so expected lists are written with
// types and follow a renamed class.
template <class C>
std::string Name() {
    return Eng::TypeName<C>();
}
// The name under which a step that fires signal S appears in a flow.
template <class S>
std::string FireOf() {
    return Name<Vorn::Core::SignalWrapper<S>>();
}

TEST(LevelBasedInstaller, BindsTheLevelServices) {
    LevelWorld world;
    Eng::Container& c = *world.container;
    EXPECT_EQ(world.installer.Name(), "Game.LevelBased");
    EXPECT_EQ(world.installer.Priority(), Vorn::Core::Priority::Simple);
    EXPECT_EQ(world.installer.SupportedBuildType(), Vorn::Core::BuildType::Any);
    ASSERT_NE(world.installer.ModuleInitializer(), nullptr);

    // Resolving twice gives the same object: the builder and the provider are shared, so all who
    // resolve them work on the same state.
    EXPECT_EQ(c.Resolve<ILevelBuilder>(), c.Resolve<ILevelBuilder>());
    EXPECT_EQ(c.Resolve<ILevelConfigProvider>(), c.Resolve<ILevelConfigProvider>());
    EXPECT_NE(c.Resolve<ILevelsValidator>(), nullptr);
    EXPECT_NE(c.Resolve<ITimeCounterController>(), nullptr);
    // A new counter for every holder.
    EXPECT_NE(c.Resolve<ITimeCounter>(), c.Resolve<ITimeCounter>());
    auto& controller = *c.Resolve<ITimeCounterController>();
    // Compares addresses: play time and total time need a counter each, or starting and stopping
    // one would also change the other.
    EXPECT_NE(&controller.GamePlayTimeCounter(), &controller.TotalTimeCounter());
    // The level provider registered itself with the saves when it was initialized.
    ASSERT_EQ(world.registry->Saveables().size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<LevelProvider>(world.registry->Saveables()[0]), nullptr);
    // The state tracker listens from the start.
    world.Fire(PrepareLevel{});
    EXPECT_EQ(world.state(), LevelState::Preparing);
}

TEST(LevelBasedInstaller, BindsTheFifteenFlowsWithTheOtherModulesStepsInTheirPlaces) {
    // Default settings will do, as no flow runs here; the test only reads what was bound.
    LevelWorld world({}, MarkedSteps());
    Eng::Container& c = *world.container;
    using Wait = Vorn::Core::WaitFrameCommand;
    // The order within each list is part of the check. LevelCompleting, for example, first fires
    // LevelEnding, then waits, then opens its window, so play ends before the delay rather than
    // after it. LevelCompleted moves to the next level before it fires SwitchingToHome, so home
    // prepares the new level and not the old one.
    const std::map<std::string, std::vector<std::string>> expected = {
        {Name<SwitchingToHome>(),
         {Name<DisableInputCommand>(), Name<PrepareCurrentLevelCommand>(), Name<WindowCreationWrapper<HomeWindow>>(),
          Name<Marker<1>>()}},
        {Name<PrepareLevel>(), {Name<LoadLevelCommand>()}},
        {Name<LevelReadyToStart>(), {Name<Marker<2>>()}},
        {Name<SkippingHome>(), {Name<PrepareCurrentLevelCommand>(), FireOf<SwitchingToGame>()}},
        {Name<SwitchingToGame>(), {Name<Wait>(), FireOf<LevelStarted>()}},
        {Name<LevelStarted>(), {Name<EnableInputCommand>(), Name<WindowCreationWrapper<GameWindow>>(), Name<Marker<3>>()}},
        {Name<LevelCompleting>(),
         {FireOf<LevelEnding>(), Name<WaitAfterLevelCompletingCommand>(), Name<WindowCreationWrapper<LevelCompletedWindow>>()}},
        {Name<LevelCompleted>(), {Name<MoveToNextLevelCommand>(), FireOf<LevelEnded>(), FireOf<SwitchingToHome>()}},
        {Name<ProcessFail>(), {Name<Marker<5>>(), FireOf<LevelFailing>()}},
        {Name<LevelFailing>(),
         {FireOf<LevelEnding>(), Name<WaitBeforeLevelFailedCommand>(), Name<WindowCreationWrapper<LevelFailedWindow>>()}},
        {Name<LevelFailed>(), {FireOf<LevelEnded>(), FireOf<SkippingHome>()}},
        {Name<LevelEnding>(), {}},
        {Name<LevelEnded>(), {Name<Marker<4>>()}},
        {Name<LevelRestarting>(), {FireOf<LevelEnding>(), Name<Wait>(), FireOf<SkippingHome>()}},
        {Name<LevelFinish>(), {}},
        // The gameplay module starts the loop when the game scene has loaded.
        {Name<Flow::GameSceneLoaded>(), {}},
    };
    // FlowOf takes the signal as a template argument, so the signals cannot be looped over and are
    // written out again. A signal added to one map must be added to the other.
    const std::map<std::string, std::vector<std::string>> bound = {
        {Name<SwitchingToHome>(), FlowOf<SwitchingToHome>(c)},
        {Name<PrepareLevel>(), FlowOf<PrepareLevel>(c)},
        {Name<LevelReadyToStart>(), FlowOf<LevelReadyToStart>(c)},
        {Name<SkippingHome>(), FlowOf<SkippingHome>(c)},
        {Name<SwitchingToGame>(), FlowOf<SwitchingToGame>(c)},
        {Name<LevelStarted>(), FlowOf<LevelStarted>(c)},
        {Name<LevelCompleting>(), FlowOf<LevelCompleting>(c)},
        {Name<LevelCompleted>(), FlowOf<LevelCompleted>(c)},
        {Name<ProcessFail>(), FlowOf<ProcessFail>(c)},
        {Name<LevelFailing>(), FlowOf<LevelFailing>(c)},
        {Name<LevelFailed>(), FlowOf<LevelFailed>(c)},
        {Name<LevelEnding>(), FlowOf<LevelEnding>(c)},
        {Name<LevelEnded>(), FlowOf<LevelEnded>(c)},
        {Name<LevelRestarting>(), FlowOf<LevelRestarting>(c)},
        {Name<LevelFinish>(), FlowOf<LevelFinish>(c)},
        {Name<Flow::GameSceneLoaded>(), FlowOf<Flow::GameSceneLoaded>(c)},
    };
    // Walks the expected signals. One missing from the bound map makes at() throw, while one that
    // is only in the bound map would not be compared.
    for (const auto& [signal, commands] : expected) EXPECT_EQ(bound.at(signal), commands) << signal;
    // These two have empty lists above, which would look the same if nothing were bound, so their
    // declaration on the bus is checked separately.
    EXPECT_TRUE(world.bus->IsDeclared<LevelFinish>());
    EXPECT_TRUE(world.bus->IsDeclared<LevelEnding>());
}

TEST(LevelBasedInstaller, WithoutOtherModulesStepsTheirFlowsStartNothing) {
    LevelWorld world;
    EXPECT_TRUE(FlowOf<LevelReadyToStart>(*world.container).empty());
    EXPECT_TRUE(FlowOf<LevelEnded>(*world.container).empty());
    // One fewer than the four in the flow above: the module's own steps stay, and only the place
    // for another module's step is empty.
    EXPECT_EQ(FlowOf<SwitchingToHome>(*world.container).size(), 3u);
}

TEST(LevelBasedInstaller, ItsStartStepRegistersThreeHotKeysThatFireOnlyWhenRun) {
    LevelWorld world;
    auto failing = world.Count<LevelFailing>();
    auto completing = world.Count<LevelCompleting>();
    auto restarting = world.Count<LevelRestarting>();
    Vorn::Core::IModuleInitializer& start = *world.installer.ModuleInitializer();
    // The start step comes from the installer rather than the container, so its dependencies are
    // injected by hand before Prepare uses them.
    world.container->Inject(start);
    start.Prepare();

    // The interface is cast to the concrete registry to reach its list of actions.
    auto registry = std::dynamic_pointer_cast<Input::HotKeyDebug>(world.container->Resolve<Input::IHotKeyDebug>());
    const auto& actions = registry->actions();
    ASSERT_EQ(actions.size(), 3u);
    // In the order of registration, F, C, R. The calls by index further down rely on the same
    // order.
    const std::pair<Eng::Input::Key, const char*> keys[] = {
        {Eng::Input::Key::F, "LevelFailAction"}, {Eng::Input::Key::C, "LevelCompleteAction"},
        {Eng::Input::Key::R, "LevelRestartAction"}};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* action = dynamic_cast<Input::KeyboardAction*>(actions[i].get());
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Key(), keys[i].first);
        EXPECT_FALSE(action->IsTriggered());  // neither Ctrl nor Alt is held
    }
    // Polls the actions while no key is held, then lets frames pass, so that a signal fired by
    // registration or by polling would be counted.
    registry->UpdateActions();
    world.harness.RunFrames(3);
    // Counts cannot be negative, so a sum of zero means that none of the three signals was fired.
    EXPECT_EQ(*failing + *completing + *restarting, 0);

    // Action() returns the callable and the second pair of brackets runs it, which skips the key
    // check. The count rises with no frame in between, so the signal is fired at once.
    actions[0]->Action()();
    EXPECT_EQ(*failing, 1);
    EXPECT_TRUE(world.harness.capture().Contains("<color=cyan>HotKey 'F': LevelFailAction </color>"));
    actions[1]->Action()();
    EXPECT_EQ(*completing, 1);
    actions[2]->Action()();
    EXPECT_EQ(*restarting, 1);
    EXPECT_TRUE(world.harness.capture().Contains("<color=cyan>HotKey 'R': LevelRestartAction </color>"));
}

class MainLoopTest : public ::testing::Test {
protected:
    // Must come first in each test: the world is built here rather than in SetUp because its
    // settings differ from test to test, and the other members use it through the pointer.
    void Make(LevelSettings settings, int level = 1) {
        world = std::make_unique<LevelWorld>(settings);
        world->Restore(level);
    }
    // To the home window of the current level, then into play through its start control.
    void Play() {
        // Goes the way a player does, through the window, so tests that call this start from a
        // state the flows themselves made. A failed assertion in here leaves only this helper; the
        // test body then carries on.
        world->Fire(SwitchingToHome{});
        ASSERT_TRUE(world->harness.RunUntil([&] { return world->Open<HomeWindow>() != nullptr; }, 120));
        world->harness.RunFrames(1);
        world->Open<HomeWindow>()->startControl->Press();
        ASSERT_EQ(world->state(), LevelState::Started);
    }
    // Made anew for each test, since the framework builds a new fixture object for every one.
    std::unique_ptr<LevelWorld> world;
};

TEST_F(MainLoopTest, HomePreparesTheLevelWaitsTheLoadingDelayThenOpensTheHomeWindow) {
    Make(Delays(0.5f), 2);
    world->Fire(SwitchingToHome{});
    // No frame has run since the signal was fired, so the flow's first steps, switching input off
    // and building the area, happen within the firing itself.
    EXPECT_FALSE(world->input->enabled);
    EXPECT_EQ(world->state(), LevelState::Preparing);
    ASSERT_NE(world->parent().AreaInstance(), nullptr);
    EXPECT_EQ(world->parent().AreaInstance()->AreaId(), "meadow");
    EXPECT_TRUE(world->harness.capture().Contains("<color=green>Loading level 2 with id: m1, area: meadow </color>"));

    // The delay is 0.5 seconds. At 0.4 the level is still being prepared, and after 0.2 more, at
    // 0.6, it is ready and the window is open.
    world->harness.AdvanceSeconds(0.4);
    EXPECT_EQ(world->state(), LevelState::Preparing);
    EXPECT_EQ(world->Open<HomeWindow>(), nullptr);
    world->harness.AdvanceSeconds(0.2);
    EXPECT_EQ(world->state(), LevelState::Prepared);
    HomeWindow* home = world->Open<HomeWindow>();
    ASSERT_NE(home, nullptr);
    world->harness.RunFrames(1);
    EXPECT_EQ(home->levelNumber->text(), "Level 2");
}

TEST_F(MainLoopTest, ALoadingDelayOfZeroIsReadyOnTheNextFrameAndThePreparationStillEnds) {
    Make(Delays(0.0f));
    auto ready = world->Count<LevelReadyToStart>();
    world->Fire(SwitchingToHome{});
    // Even without a delay the level is not ready within the firing itself: readiness comes one
    // frame later. Code that fires the signal can count on that order.
    EXPECT_EQ(*ready, 0);
    world->harness.RunFrames(1);
    EXPECT_EQ(*ready, 1);
    EXPECT_NE(world->Open<HomeWindow>(), nullptr);
}

TEST_F(MainLoopTest, ASecondHomeWhileTheHomeWindowIsOpenOpensNoSecondOne) {
    Make(Delays(0.0f));
    world->Fire(SwitchingToHome{});
    world->harness.RunFrames(2);
    // Runs the whole flow a second time, preparation included, while the first window is still
    // open.
    world->Fire(SwitchingToHome{});
    world->harness.RunFrames(3);
    EXPECT_EQ(world->Windows<HomeWindow>().size(), 1u);
    // The area was not played on: it is kept.
    EXPECT_EQ(world->meadow.builds(), 2);  // the prototype and the one instance
}

TEST_F(MainLoopTest, TheHomeWindowsControlStartsTheLevelOnce) {
    Make(Delays(0.0f));
    auto started = world->Count<LevelStarted>();
    world->Fire(SwitchingToHome{});
    world->harness.RunFrames(2);
    HomeWindow* home = world->Open<HomeWindow>();
    ASSERT_NE(home, nullptr);
    home->startControl->Press();
    // The first press has already begun to close the window, so this one must not fire
    // LevelStarted again.
    home->startControl->Press();  // while it fades out
    EXPECT_EQ(*started, 1);
    EXPECT_TRUE(world->input->enabled);
    // No frame has passed since the presses, so a window counts as no longer open as soon as it
    // starts closing, even while it fades.
    EXPECT_EQ(world->Open<HomeWindow>(), nullptr);
    EXPECT_NE(world->Open<GameWindow>(), nullptr);
}

TEST_F(MainLoopTest, CompletingWaitsInRealTimeThenNextMovesOnOnceAndGoesHome) {
    Make(Delays(0.0f, 1.5f));
    Play();
    auto ending = world->Count<LevelEnding>();
    auto ended = world->Count<LevelEnded>();
    world->Fire(LevelCompleting{});
    // Play ends at once, before the delay, which is why the game window is gone a frame later
    // while the completed window is still to come.
    EXPECT_EQ(*ending, 1);
    world->harness.RunFrames(1);
    EXPECT_EQ(world->Open<GameWindow>(), nullptr);
    world->harness.engine().timeState().timeScale = 0.0;  // the wait is not game time
    // The delay is 1.5 seconds. With game time stopped, 1.3 seconds is too early and 0.3 more,
    // about 1.6 in all, is enough; a wait in game time would never finish here.
    world->harness.AdvanceSeconds(1.3);
    EXPECT_EQ(world->Open<LevelCompletedWindow>(), nullptr);
    world->harness.AdvanceSeconds(0.3);
    LevelCompletedWindow* done = world->Open<LevelCompletedWindow>();
    ASSERT_NE(done, nullptr);
    world->harness.RunFrames(1);

    done->nextButton->Press();
    // If this press counted too, the level number below would be 3 instead of 2.
    done->nextButton->Press();
    EXPECT_EQ(world->provider().CurrentLevelNumber(), 2);
    // Moving on schedules once, in spite of the two presses. The failing test below expects no
    // scheduling, as the level number stays the same there.
    EXPECT_EQ(world->scheduler->scheduled, 1);
    EXPECT_EQ(*ended, 1);
    ASSERT_TRUE(world->harness.RunUntil([&] { return world->Open<HomeWindow>() != nullptr; }, 10));
    world->harness.RunFrames(1);
    EXPECT_EQ(world->Open<HomeWindow>()->levelNumber->text(), "Level 2");
}

TEST_F(MainLoopTest, FailingKeepsTheLevelAndStartsItAgainWithoutTheHomeWindow) {
    Make(Delays(0.0f, 1.5f, 0.5f), 3);
    Play();
    // Kept only to compare addresses after the restart. The area it points to is replaced, so it
    // must not be dereferenced later.
    const AreaTemplate* played = world->parent().AreaInstance();
    auto ended = world->Count<LevelEnded>();
    auto started = world->Count<LevelStarted>();
    world->Fire(LevelFailing{});
    // Just past the fail delay of 0.5 seconds. The complete delay of 1.5 has not passed, so a flow
    // that waited for the wrong one would have no window yet.
    world->harness.AdvanceSeconds(0.6);
    LevelFailedWindow* failed = world->Open<LevelFailedWindow>();
    ASSERT_NE(failed, nullptr);
    world->harness.RunFrames(1);

    failed->restartButton->Press();
    failed->restartButton->Press();
    EXPECT_EQ(*ended, 1);
    bool homeShown = false;
    // Ten frames are enough for the chain from LevelFailed through SkippingHome and
    // SwitchingToGame to LevelStarted, which includes a one-frame wait.
    ASSERT_TRUE(world->harness.RunUntil(
        [&] {
            // Remembers a home window seen at any check. Looking only at the end would miss one
            // that had opened and closed on the way.
            homeShown = homeShown || world->Open<HomeWindow>() != nullptr;
            return *started == 1;
        },
        10));
    EXPECT_FALSE(homeShown);
    EXPECT_EQ(world->state(), LevelState::Started);
    EXPECT_NE(world->Open<GameWindow>(), nullptr);
    EXPECT_EQ(world->provider().CurrentLevelNumber(), 3);
    EXPECT_EQ(world->scheduler->scheduled, 0);
    // The played area was replaced by a fresh one of the same level.
    ASSERT_NE(world->parent().AreaInstance(), nullptr);
    EXPECT_NE(world->parent().AreaInstance(), played);
    EXPECT_EQ(world->parent().AreaInstance()->AreaId(), "field");
}

TEST_F(MainLoopTest, RestartingEndsPlayAndStartsTheLevelAgainAFrameLater) {
    Make(Delays(0.0f));
    Play();
    auto ending = world->Count<LevelEnding>();
    auto started = world->Count<LevelStarted>();
    world->Fire(LevelRestarting{});
    // LevelEnding is the first step of the restart flow and runs at once. The frame waited after
    // it keeps the end of play and the new preparation apart.
    EXPECT_EQ(*ending, 1);
    ASSERT_TRUE(world->harness.RunUntil([&] { return *started == 1; }, 10));
    EXPECT_EQ(world->Open<HomeWindow>(), nullptr);
    EXPECT_EQ(world->provider().CurrentLevelNumber(), 1);
}

TEST_F(MainLoopTest, ALevelThatCannotBeBuiltStopsItsFlowBeforeAnyWindow) {
    Make(Delays(0.0f), 4);  // its area is missing
    // The provider has no current level when its area cannot be found, yet the level number stays
    // 4, as the logged message shows.
    EXPECT_EQ(world->provider().CurrentLevel(), nullptr);
    world->Fire(SwitchingToHome{});
    world->harness.RunFrames(3);
    // The preparing command fails, and the window step comes after it in the same flow, so it is
    // not reached.
    EXPECT_EQ(world->Open<HomeWindow>(), nullptr);
    EXPECT_TRUE(world->harness.capture().Contains(
        "Error occurred while processing command for signal: Halvren.LevelBased.SwitchingToHome"));
    EXPECT_TRUE(world->harness.capture().Contains("The current level 4 has not been built"));
}

TEST_F(MainLoopTest, ANextLevelThatCannotBeBuiltKeepsTheLevelAndGoesNoFurther) {
    // Level 3 can be built, but the one after it is level 4, whose area is missing, so the failure
    // comes on moving on.
    Make(Delays(0.0f, 0.0f), 3);
    Play();
    auto ended = world->Count<LevelEnded>();
    world->Fire(LevelCompleting{});
    world->harness.RunFrames(2);
    ASSERT_NE(world->Open<LevelCompletedWindow>(), nullptr);
    world->Open<LevelCompletedWindow>()->nextButton->Press();
    world->harness.RunFrames(3);
    EXPECT_EQ(world->provider().CurrentLevelNumber(), 3);
    // LevelEnded follows the move to the next level in the LevelCompleted flow. None was fired, so
    // the flow stopped at the move, and home, which comes later still, was not reached either.
    EXPECT_EQ(*ended, 0);
    EXPECT_EQ(world->Open<HomeWindow>(), nullptr);
    EXPECT_TRUE(world->harness.capture().Contains("Area with id desert wasn't found"));
}

}  // namespace
}  // namespace Halvren::LevelBased
