// Routers of one record class between saves and the saveables that own such records.
#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/saves/ISaveComponent.h"
#include "src/saves/ISaveable.h"
#include "src/saves/TypeName.h"

namespace Vorn::Saves {

using SaveComponents = std::vector<std::shared_ptr<ISaveComponent>>;

class SaveComponentInjectorBase {
public:
    virtual ~SaveComponentInjectorBase() = default;
    virtual bool CanWorkWith(ISaveable& persistent) const = 0;
    // False when `save` or `persistent` is of another class, or when taking it over failed
    // (logged).
    virtual bool TryInject(const ISaveComponent& save, ISaveable& persistent,
                           Eng::UtcTime lastSaveTime) const = 0;
    // The first record of this injector's class (or derived from it), or null.
    virtual std::shared_ptr<ISaveComponent> GetSaveToInject(const SaveComponents& saves) const = 0;
    // The saveable's new record; may be null when the saveable returned none.
    virtual std::shared_ptr<ISaveComponent> ExtractSave(ISaveable& persistent) const = 0;
    virtual const std::type_info& RecordType() const = 0;
};

template <class T>
class SaveComponentInjector final : public SaveComponentInjectorBase {
public:
    bool CanWorkWith(ISaveable& persistent) const override {
        return dynamic_cast<ISaveableOf<T>*>(&persistent) != nullptr;
    }

    bool TryInject(const ISaveComponent& save, ISaveable& persistent,
                   Eng::UtcTime lastSaveTime) const override {
        const auto* record = dynamic_cast<const T*>(&save);
        auto* saveable = dynamic_cast<ISaveableOf<T>*>(&persistent);
        if (record == nullptr || saveable == nullptr) return false;
        try {
            saveable->Deserialize(*record, lastSaveTime);
        } catch (const std::exception& error) {
            Eng::Log::Error("Error during deserializing: " + Eng::DescribeException(error));
            return false;
        }
        return true;
    }

    std::shared_ptr<ISaveComponent> GetSaveToInject(const SaveComponents& saves) const override {
        for (const auto& save : saves) {
            if (dynamic_cast<const T*>(save.get()) != nullptr) return save;
        }
        return nullptr;
    }

    std::shared_ptr<ISaveComponent> ExtractSave(ISaveable& persistent) const override {
        auto* saveable = dynamic_cast<ISaveableOf<T>*>(&persistent);
        if (saveable == nullptr) {
            throw std::invalid_argument(TextForm(persistent) + " is not IPersistent<" +
                                        QualifiedTypeName<T>() + ">");
        }
        return saveable->Serialize();
    }

    const std::type_info& RecordType() const override { return typeid(T); }
};

}  // namespace Vorn::Saves
