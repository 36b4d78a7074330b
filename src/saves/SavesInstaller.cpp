// The save module's bindings, start step and self-check.
#include "src/saves/SavesInstaller.h"

#include <exception>

#include "src/saves/ConflictSolving.h"
#include "src/saves/DropOlderSavesConverter.h"
#include "src/saves/LocalSaveWorker.h"
#include "src/saves/SaveConverter.h"
#include "src/saves/SaveEncryptionSettings.h"
#include "src/saves/SaveHolder.h"
#include "src/saves/SaveInjector.h"
#include "src/saves/SavePipeline.h"
#include "src/saves/SaveScheduler.h"
#include "src/saves/SaveWorker.h"
#include "src/saves/Saver.h"
#include "src/saves/SaveablesRegistry.h"
#include "src/saves/Serialization.h"
#include "src/saves/SerializationVersion.h"

namespace Vorn::Saves {

// Wires the save services into the container, reports configuration errors and connects a debug
// switch to the save context. Services are bound by type as single instances, except the save
// injector and the converter, which need a setup call first and are therefore built here and bound
// ready-made. FindModuleErrors turns problems of the version asset and the encryption settings
// into results. The initializer works in two steps: Inject must fetch the save context before
// Prepare hands it to the switch.
void SavesInstaller::InstallBindings() {
    Eng::Container& c = container();
    c.Bind<ISaveablesRegistry>().To<SaveablesRegistry>().AsSingle();
    c.Bind<SaveHolder>().AsSingle();
    c.Bind<IAutoConflictSolver>().To<AutoConflictSolver>().AsSingle();
    c.Bind<SavePipeline>().AsSingle();
    c.Bind<ISaver>().To<Saver>().AsSingle();
    c.Bind<ISaveContext>().To<SaveContext>().AsSingle();

    c.BindInterfacesTo<SaveScheduler, ISaveScheduler>().AsSingle();

    c.Bind<ISaveWorker>().To<SaveWorker>().AsSingle();
    c.Bind<ISavePacker>().To<SavePacker>().AsSingle();
    c.Bind<ISaveParser>().To<SaveParser>().AsSingle();

    // Both origins are file workers over the same "save.dat", one instance per origin.
    c.Bind<ISaveIoWorker>().WithId(SaveOrigin::Remote).To<LocalSaveWorker>().AsSingle();
    c.Bind<ISaveIoWorker>().WithId(SaveOrigin::Local).To<LocalSaveWorker>().AsSingle();

    auto injector = std::make_shared<SaveInjector>();
    injector->AutoRegisterSaves();
    c.Bind<ISaveInjector>().FromInstance<SaveInjector>(injector);

    auto converter = std::make_shared<SaveConverter>();
    // Asking for the minimum version reads the version asset already while bindings are installed,
    // and the converter keeps using the value given here.
    converter->AddConverter(std::make_unique<DropOlderSavesConverter>(Serialization::MinimumVersion()));
    c.Bind<ISaveConverter>().FromInstance<SaveConverter>(converter);
}

std::vector<Vorn::Core::ModuleVerificationResult> SavesInstaller::FindModuleErrors() {
    using Vorn::Core::ModuleVerificationResult;
    std::vector<ModuleVerificationResult> results;
    for (auto& text : SerializationVersion::FindErrors(SerializationVersion::Load())) {
        results.push_back(ModuleVerificationResult::HasError(std::move(text)));
    }
    try {
        // The loaded settings are discarded: only an exception matters here, and its text joins
        // the errors of the version asset instead of ending the check.
        SaveEncryptionSettings::Load();
    } catch (const std::exception& error) {
        results.push_back(ModuleVerificationResult::HasError(error.what()));
    }
    // The result is never an empty list: NoErrors is added only when neither check reported
    // anything.
    if (results.empty()) results.push_back(ModuleVerificationResult::NoErrors());
    return results;
}

void SavesModuleInitializer::Inject(Eng::Injector& injector) {
    // This may leave a null pointer, which Prepare tests before use; the save context below is
    // required.
    toggleOptions_ = injector.TryResolve<Vorn::Debug::ToggleOptions>();
    saveContext_ = injector.Resolve<ISaveContext>();
}

void SavesModuleInitializer::Prepare() {
    if (!toggleOptions_ || !toggleOptions_->acceptsOptions()) return;
    toggleOptions_->AddOption(MakeEnableSavesOption(saveContext_));
}

std::shared_ptr<Vorn::Debug::ToggleOption> SavesModuleInitializer::MakeEnableSavesOption(
    std::shared_ptr<ISaveContext> context) {
    auto option = std::make_shared<Vorn::Debug::ToggleOption>();
    option->Name = EnableSavesOptionName;
    option->Default = true;
    option->Value = true;
    // NOTE: a weak reference, so the switch does not keep the save context alive.
    std::weak_ptr<ISaveContext> weak = context;
    // Once the context is gone, the lock fails and flipping the switch does nothing. The change is
    // made under the Debug context, apart from the Initial one that TryUnblockSavesCommand uses.
    option->OnValueChanged = [weak](bool enabled) {
        if (auto saveContext = weak.lock()) {
            saveContext->ApplyBehaviour(enabled ? SaveBehaviour::SaveEnabled : SaveBehaviour::SaveDisabled,
                                        SaveBlockingContext::Debug);
        }
    };
    return option;
}

}  // namespace Vorn::Saves
