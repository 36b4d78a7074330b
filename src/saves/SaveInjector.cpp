// Registration of the record injectors and the routing through them.
#include "src/saves/SaveInjector.h"

#include <stdexcept>
#include <typeindex>

#include "engine/core/Log.h"

namespace Vorn::Saves {

// Builds the list of injectors from the declared record classes, then uses it in both directions:
// handing a stored record to a saveable and extracting a new one from it. Both go through
// InjectorFor, which throws when nothing matches, so registration has to run before the first
// injection or extraction.
void SaveInjector::AutoRegisterSaves() {
    std::string registered = "Register saves:\n";
    for (const auto& recordClass : *table_.DeclaredClasses()) {
        bool duplicate = false;
        for (const auto& injector : injectors_) {
            // The list also holds injectors from an earlier call, so running the registration
            // again logs its classes as duplicates instead of adding them twice.
            if (std::type_index(injector->RecordType()) == recordClass.type) duplicate = true;
        }
        if (duplicate) {
            Eng::Log::Error("trying to add duplicate injector: " + recordClass.qualifiedName + ", ignoring");
            continue;
        }
        if (!recordClass.makeInjector) {
            Eng::Log::Error("No save injector can be made for " + recordClass.qualifiedName + ", ignoring");
            continue;
        }
        injectors_.push_back(recordClass.makeInjector());
        registered += recordClass.qualifiedName + " save are successfully registed\n";
    }
    Eng::Log::Info(registered);
}

SaveComponentInjectorBase& SaveInjector::InjectorFor(ISaveable& persistent) const {
    // Searches in registration order, so the first injector that accepts the saveable wins.
    for (const auto& injector : injectors_) {
        if (injector->CanWorkWith(persistent)) return *injector;
    }
    throw std::runtime_error("No save injector found for type " + TextForm(persistent) +
                             " - probably, you forget to register type");
}

bool SaveInjector::TryInjectSaves(const SaveComponents& saves, ISaveable& persistent, Eng::UtcTime lastSaveTime) {
    // Looked up before the records are examined, so an unregistered saveable throws even when
    // there is no record for it.
    SaveComponentInjectorBase& injector = InjectorFor(persistent);
    auto save = injector.GetSaveToInject(saves);
    if (!save) {
        persistent.PrepareInitial();
        return true;
    }
    return injector.TryInject(*save, persistent, lastSaveTime);
}

std::shared_ptr<ISaveComponent> SaveInjector::GetSave(ISaveable& persistent) {
    auto record = InjectorFor(persistent).ExtractSave(persistent);
    if (!record) throw std::runtime_error("Null came from " + TextForm(persistent));
    return record;
}

}  // namespace Vorn::Saves
