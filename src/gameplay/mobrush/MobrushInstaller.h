// The game module: the services of the crowd gameplay.
#pragma once

#include <string>

#include "src/core/app/ModuleInstaller.h"

namespace Halvren::Mobrush {

// "Game.Mobrush", priority 1000 (installed last, so the framework's services it builds on
// are initialised before its own), any build type, a start step that does nothing.
// Binds, in this order, each as one instance unless noted:
//   ICharacterFactory under Player / Bot    PlayerFactory / BotFactory
//   IUnitFactory                            PlayerUnitFactory
//   ILevelViewProvider                      LevelViewProvider
//   ICharacterBuilder                       CharacterBuilder
//   IUnitProvider                           UnitProvider
//   TemplateSettings                        itself and its roles (initialized: loads its asset)
//   UnitCountProvider                       IUnitCountProvider and its roles
//   BoosterApplier                          itself and its roles
//   MobrushGameSounds                       GameSounds, itself and initializable
//   ChoicePairProvider                      IChoicePairProvider, itself and its roles
//   RandomChoiceFactory                     itself
//   OperationSettings, ColorSettings        themselves and their roles
//   Gate                                    itself, a new one per injection
//   GateProvider                            IGateProvider, itself and its roles, made at start
//   LevelEndingObserver                     ILevelEndingObserver and its roles
//   IChoiceMaker under Player / Bot         PlayerChoiceMaker / BotChoiceMaker
//   IChooseGenerator                        ChooseGenerator
//   IColorUnitProvider                      ColorUnitProvider
// and GameSceneLoaded to a flow of one command that fires SwitchingToHome: loading the game
// scene starts the level loop. Its commands in the level flows are listed by the program's
// composition root (GameplayFlowSteps).
class MobrushInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Game.Mobrush"; }
    std::int32_t Priority() const override { return Vorn::Core::Priority::Low; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;

private:
    Vorn::Core::EmptyModuleInitializer initializer_;
};

}  // namespace Halvren::Mobrush
