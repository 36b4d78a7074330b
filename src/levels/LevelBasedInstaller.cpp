// The level module's bindings, signals, flows and hot keys.
#include "src/levels/LevelBasedInstaller.h"

#include "src/core/flow/SignalWrapper.h"
#include "src/core/flow/WaitFrameCommand.h"
#include "src/levels/GameWindow.h"
#include "src/levels/HomeWindow.h"
#include "src/levels/InputCommands.h"
#include "src/levels/LevelCompletedWindow.h"
#include "src/levels/LevelConfigProvider.h"
#include "src/levels/LevelDelayCommands.h"
#include "src/levels/LevelFailedWindow.h"
#include "src/levels/LevelHotKeys.h"
#include "src/levels/LevelProvider.h"
#include "src/levels/LevelStateTracker.h"
#include "src/levels/LoadLevelCommand.h"
#include "src/levels/MoveToNextLevelCommand.h"
#include "src/levels/PrepareCurrentLevelCommand.h"
#include "src/levels/TemplateLevelBuilder.h"
#include "src/levels/TemplateLevelsValidator.h"
#include "src/levels/TimeCounter.h"
#include "src/levels/TimeCounterController.h"
#include "src/levels/WindowCreationWrapper.h"

namespace Halvren::LevelBased {

using Vorn::Core::SignalWrapper;
using Vorn::Core::WaitFrameCommand;

// Builds the level loop out of signals: a signal starts a chain of commands, and a chain often
// ends by firing the next signal or opening a window. The completed and failed windows carry the
// loop on, firing LevelCompleted or LevelFailed when their button is pressed. Installing binds the
// services, declares the signals and then binds the chains. The hot keys enter the same chains at
// LevelFailing, LevelCompleting and LevelRestarting, so a debug ending runs the steps of a real
// one.
void LevelBasedModuleInitializer::Prepare() {
    hotKeys_->RegisterAction(std::make_shared<LevelFailAction>());
    hotKeys_->RegisterAction(std::make_shared<LevelCompleteAction>());
    hotKeys_->RegisterAction(std::make_shared<LevelRestartAction>());
}

void LevelBasedInstaller::InstallBindings() {
    container().Bind<ILevelBuilder>().To<TemplateLevelBuilder>().AsSingle();
    // One instance stands behind both interfaces, so the level number that the saves read and
    // restore is the one the flow moves.
    container()
        .BindInterfacesTo<LevelProvider, ILevelProvider, Vorn::Saves::ISaveableOf<LevelSave>>()
        .AsSingle();
    container().Bind<ILevelConfigProvider>().To<LevelConfigProvider>().AsSingle();
    container().Bind<ILevelsValidator>().To<TemplateLevelsValidator>().AsSingle();
    container().BindInterfacesTo<LevelStateTracker, ILevelStateProvider>().AsSingle();
    container().BindInterfacesTo<TimeCounterController, ITimeCounterController>().AsSingle();
    // A new stopwatch per injection: a shared one would make the level's time and the total time
    // the same count.
    container().Bind<ITimeCounter>().To<TimeCounter>().AsTransient();
    DeclareSignals();
    BindFlows();
}

void LevelBasedInstaller::DeclareSignals() {
    DeclareSignal<SwitchingToHome>();
    DeclareSignal<PrepareLevel>();
    DeclareSignal<LevelReadyToStart>();
    DeclareSignal<SkippingHome>();
    DeclareSignal<SwitchingToGame>();
    DeclareSignal<LevelStarted>();
    DeclareSignal<LevelCompleting>();
    DeclareSignal<LevelCompleted>();
    DeclareSignal<LevelFinish>();
    DeclareSignal<ProcessFail>();
    DeclareSignal<LevelRestarting>();
    DeclareSignal<LevelFailing>();
    DeclareSignal<LevelFailed>();
    DeclareSignal<LevelEnding>();
    DeclareSignal<LevelEnded>();
}

void LevelBasedInstaller::BindFlows() {
    // The main loop. To add a level module's step: `.To<TheCommand>()` at its place; another
    // module's steps join through LevelFlowSteps (given by the composition root).
    auto home = BindSignalToCommand<SwitchingToHome>();
    home.To<DisableInputCommand>().To<PrepareCurrentLevelCommand>().To<WindowCreationWrapper<HomeWindow>>();
    // Calling an empty std::function throws, so each optional entry is tested before it is called.
    if (steps_.home) steps_.home(home);

    BindSignalToCommand<PrepareLevel>().To<LoadLevelCommand>();

    auto ready = BindSignalToCommand<LevelReadyToStart>();
    if (steps_.levelReady) steps_.levelReady(ready);

    // Prepares the current level as home does, but opens no home window and goes straight on to
    // the game.
    BindSignalToCommand<SkippingHome>().To<PrepareCurrentLevelCommand>().To<SignalWrapper<SwitchingToGame>>();
    BindSignalToCommand<SwitchingToGame>().To<WaitFrameCommand>().To<SignalWrapper<LevelStarted>>();

    auto started = BindSignalToCommand<LevelStarted>();
    started.To<EnableInputCommand>().To<WindowCreationWrapper<GameWindow>>();
    if (steps_.started) steps_.started(started);

    // LevelEnding fires before the wait, so its subscribers act when play ends and not when the
    // window opens. With a LevelCompleteDelay of 2, the window follows about two seconds later.
    BindSignalToCommand<LevelCompleting>()
        .To<SignalWrapper<LevelEnding>>()
        .To<WaitAfterLevelCompletingCommand>()
        .To<WindowCreationWrapper<LevelCompletedWindow>>();
    // The move must come before SwitchingToHome, whose chain prepares the current level: after
    // level 4 is completed, home prepares level 5.
    BindSignalToCommand<LevelCompleted>()
        .To<MoveToNextLevelCommand>()
        .To<SignalWrapper<LevelEnded>>()
        .To<SignalWrapper<SwitchingToHome>>();
    // NOTE: nothing in this game fires ProcessFail (the level ending fires LevelFailing
    // itself), so the revive offer in front of LevelFailing is never made.
    auto processFail = BindSignalToCommand<ProcessFail>();
    if (steps_.processFail) steps_.processFail(processFail);
    processFail.To<SignalWrapper<LevelFailing>>();
    BindSignalToCommand<LevelFailing>()
        .To<SignalWrapper<LevelEnding>>()
        .To<WaitBeforeLevelFailedCommand>()
        .To<WindowCreationWrapper<LevelFailedWindow>>();
    // Nothing moves the level number here, so SkippingHome prepares the same level again.
    BindSignalToCommand<LevelFailed>().To<SignalWrapper<LevelEnded>>().To<SignalWrapper<SkippingHome>>();
    // LevelEnding has plain subscribers only: its chain has no commands.
    BindSignalToCommand<LevelEnding>();

    auto ended = BindSignalToCommand<LevelEnded>();
    if (steps_.ended) steps_.ended(ended);

    // A restart shows no window and waits one frame instead of a configured delay before the level
    // is prepared again.
    BindSignalToCommand<LevelRestarting>()
        .To<SignalWrapper<LevelEnding>>()
        .To<WaitFrameCommand>()
        .To<SignalWrapper<SkippingHome>>();
}

}  // namespace Halvren::LevelBased
