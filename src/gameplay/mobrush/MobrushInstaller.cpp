// The game module's bindings.
#include "src/gameplay/mobrush/MobrushInstaller.h"

#include "src/core/flow/SignalWrapper.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/gameplay/assembly/GateProvider.h"
#include "src/gameplay/assembly/LevelEndingObserver.h"
#include "src/gameplay/assembly/LevelViewProvider.h"
#include "src/gameplay/characters/CharacterBuilder.h"
#include "src/gameplay/characters/CharacterFactory.h"
#include "src/gameplay/characters/ColorSettings.h"
#include "src/gameplay/characters/PlayerUnitFactory.h"
#include "src/gameplay/characters/TemplateSettings.h"
#include "src/gameplay/characters/UnitCountProvider.h"
#include "src/gameplay/characters/UnitProvider.h"
#include "src/gameplay/choices/ChoicePairProvider.h"
#include "src/gameplay/choices/ChooseGenerator.h"
#include "src/gameplay/choices/OperationSettings.h"
#include "src/gameplay/choices/RandomChoiceFactory.h"
#include "src/gameplay/gates/BoosterApplier.h"
#include "src/gameplay/gates/Gate.h"
#include "src/gameplay/makers/ChoiceMaker.h"
#include "src/levels/LevelSignals.h"
#include "src/sounds/MobrushGameSounds.h"

namespace Halvren::Mobrush {

void MobrushInstaller::InstallBindings() {
    using namespace Characters;
    auto& c = container();
    // The same interface is bound twice, so only the id tells the two factories apart, and a
    // resolve has to name Player or Bot.
    c.Bind<ICharacterFactory>().WithId(CharacterType::Player).To<PlayerFactory>().AsSingle();
    c.Bind<ICharacterFactory>().WithId(CharacterType::Bot).To<BotFactory>().AsSingle();
    c.Bind<IUnitFactory>().To<PlayerUnitFactory>().AsSingle();
    c.Bind<Assembly::ILevelViewProvider>().To<Assembly::LevelViewProvider>().AsSingle();
    c.Bind<ICharacterBuilder>().To<CharacterBuilder>().AsSingle();
    c.Bind<IUnitProvider>().To<UnitProvider>().AsSingle();
    c.BindInterfacesAndSelfTo<TemplateSettings>().AsSingle();
    // Unlike the AndSelf bindings nearby, this one does not offer the concrete class; users ask
    // for IUnitCountProvider, as CleanUpUnitCountCommand does.
    c.BindInterfacesTo<UnitCountProvider, IUnitCountProvider>().AsSingle();
    c.BindInterfacesAndSelfTo<Gates::BoosterApplier>().AsSingle();
    c.BindInterfacesAndSelfTo<MobrushGameSounds, Vorn::Sound::GameSounds>().AsSingle();
    c.BindInterfacesAndSelfTo<Choices::ChoicePairProvider, Choices::IChoicePairProvider>().AsSingle();
    c.Bind<Choices::RandomChoiceFactory>().AsSingle();
    c.BindInterfacesAndSelfTo<Choices::OperationSettings>().AsSingle();
    c.BindInterfacesAndSelfTo<ColorSettings>().AsSingle();
    // Transient because a Gate holds the taken flags of a single gate. As one shared instance, a
    // choice placed on one GateView would also take that slot on all the others.
    c.Bind<Gates::Gate>().AsTransient();
    // NonLazy creates the provider at start instead of waiting for the first ChoiceMaker to
    // resolve it.
    c.BindInterfacesAndSelfTo<Assembly::GateProvider, Gates::IGateProvider>().AsSingle().NonLazy();
    c.BindInterfacesTo<Assembly::LevelEndingObserver, Assembly::ILevelEndingObserver>().AsSingle();
    // The two makers differ only in the chooser they pass to their base class. The id has to match
    // that chooser, or picks resolved for one side would be aimed as if the other had made them.
    c.Bind<Makers::IChoiceMaker>().WithId(CharacterType::Player).To<Makers::PlayerChoiceMaker>().AsSingle();
    c.Bind<Makers::IChoiceMaker>().WithId(CharacterType::Bot).To<Makers::BotChoiceMaker>().AsSingle();
    c.Bind<Choices::IChooseGenerator>().To<Choices::ChooseGenerator>().AsSingle();
    c.Bind<IColorUnitProvider>().To<ColorUnitProvider>().AsSingle();

    // The scene signal runs a single wrapper command that fires SwitchingToHome, so the level loop
    // begins through the same signal flow that sets up the home camera.
    BindSignalToCommand<Flow::GameSceneLoaded>().To<Vorn::Core::SignalWrapper<LevelBased::SwitchingToHome>>();
}

}  // namespace Halvren::Mobrush
