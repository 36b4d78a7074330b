// The level module "Game.LevelBased": level building and progress, the level state, the time
// counters, the fifteen level signals and their flows, and three debug hot keys.
#pragma once

#include <memory>
#include <string>

#include "engine/di/Container.h"
#include "src/core/app/ModuleInstaller.h"
#include "src/input/IHotKeyDebug.h"
#include "src/levels/LevelFlowSteps.h"

namespace Halvren::LevelBased {

// Its start step: registers the hot keys LevelFailAction (Ctrl+Alt+F), LevelCompleteAction
// (C) and LevelRestartAction (R), in this order. Registering fires nothing.
class LevelBasedModuleInitializer final : public Vorn::Core::IModuleInitializer {
public:
    void Inject(Eng::Injector& injector) override { hotKeys_ = injector.Resolve<Input::IHotKeyDebug>(); }
    void Prepare() override;

private:
    std::shared_ptr<Input::IHotKeyDebug> hotKeys_;
};

// Priority 100, any build type. Binds, one instance each unless noted: TemplateLevelBuilder
// as ILevelBuilder; LevelProvider as ILevelProvider and its save record's saveable
// (registered with the saves when initialized); LevelConfigProvider as ILevelConfigProvider;
// TemplateLevelsValidator as ILevelsValidator; LevelStateTracker as ILevelStateProvider
// (initialized); TimeCounterController as ITimeCounterController (initialized); TimeCounter
// as ITimeCounter, a new one per injection. Then it declares the fifteen level signals in
// their order and binds their flows, with `steps` joined where LevelFlowSteps says. The
// gameplay module binds the crowd owners' builder (ICharacterBuilder) that levels are built
// with, and starts the loop when the game scene has loaded.
class LevelBasedInstaller : public Vorn::Core::ModuleInstaller {
public:
    LevelBasedInstaller() = default;
    explicit LevelBasedInstaller(LevelFlowSteps steps) : steps_(std::move(steps)) {}

    std::string Name() const override { return "Game.LevelBased"; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;

private:
    void DeclareSignals();
    void BindFlows();

    LevelFlowSteps steps_;
    LevelBasedModuleInitializer initializer_;
};

}  // namespace Halvren::LevelBased
