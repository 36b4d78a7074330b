// Loading a save into the saveables and making a save of them.
#include "src/saves/Saver.h"

#include <stdexcept>

#include "engine/di/Container.h"
#include "src/saves/SaveClock.h"

namespace Vorn::Saves {

namespace {

// now - savedAt, held at the longest span the type has when a date far in the past (or the
// future) would overflow it: such a save is old (or new) beyond any rule that asks.
SaveTimeSpan TimeBetween(Eng::UtcTime savedAt, Eng::UtcTime now) {
    SaveTimeSpan::rep span = 0;
    if (__builtin_sub_overflow(now.time_since_epoch().count(), savedAt.time_since_epoch().count(), &span)) {
        return savedAt < now ? SaveTimeSpan::max() : SaveTimeSpan::min();
    }
    return SaveTimeSpan(span);
}

}  // namespace

Saver::Saver(Eng::Injector& injector)
    : Saver(injector.Resolve<ISaveablesRegistry>(), injector.Resolve<ISaveInjector>()) {}

Saver::Saver(std::shared_ptr<ISaveablesRegistry> registry, std::shared_ptr<ISaveInjector> injector)
    : registry_(std::move(registry)), injector_(std::move(injector)) {}

void Saver::LoadFromSave(const SaveData& saveData) {
    const auto saveables = registry_->Saveables();
    if (saveData.IsInitial) {
        for (const auto& saveable : saveables) saveable->PrepareInitial();
        return;
    }
    static const SaveComponents kNoRecords;
    const SaveComponents& records = saveData.Result ? saveData.Result->Components : kNoRecords;
    const Eng::UtcTime savedAt = saveData.Result ? saveData.Result->Header.SaveTimestamp : UtcNow();
    for (const auto& saveable : saveables) {
        if (!injector_->TryInjectSaves(records, *saveable, savedAt)) {
            throw std::runtime_error("Could not insert into " + TextForm(*saveable));
        }
    }
    const Eng::UtcTime now = UtcNow();
    const SaveTimeSpan timeSinceSave = TimeBetween(savedAt, now);
    for (const auto& saveable : saveables) saveable->OnPostLoad(timeSinceSave, now);
}

SaveData Saver::CreateSave() {
    SaveModel model;
    model.Header = SerializationHeader::New(UtcNow());
    for (const auto& saveable : registry_->Saveables()) model.Components.push_back(injector_->GetSave(*saveable));
    return LocalSaveData(std::move(model));
}

}  // namespace Vorn::Saves
