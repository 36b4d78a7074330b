// Members of save records whose declared type is a base class: "$type" names the concrete one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>

#include "src/saves/SaveComponentAttribute.h"
#include "src/saves/SaveDocument.h"
#include "src/saves/TypeName.h"

namespace Vorn::Saves {

// A record whose member is declared as Base (a pointer to it) writes that member with
// PolymorphicSaveMember<Base>::Write and reads it with Read. The member's JSON object starts
// with "$type": the concrete class's qualified name and the name of the module that holds it,
// without version ("Halvren.Wallet.Coins, Vorn.Wallet"). Every concrete class is registered
// once, before saves are read or written; each has its own to_json/from_json. Thread-safe.
template <class Base>
class PolymorphicSaveMember {
public:
    static constexpr const char* TypeKey = "$type";

    template <class Derived>
    static void Register(const std::string& module) {
        static_assert(std::is_base_of_v<Base, Derived> && std::is_default_constructible_v<Derived>);
        Entry entry{QualifiedTypeName<Derived>() + ", " + module,
                    [](const Base& value) { return Detail::RecordToDocument(static_cast<const Derived&>(value)); },
                    [](const SaveDocument& json) -> std::shared_ptr<Base> {
                        auto value = std::make_shared<Derived>();
                        Detail::RecordFromDocument(json, *value);
                        return value;
                    }};
        auto& registry = Registry();
        std::lock_guard lock(registry.mutex);
        registry.byType.insert_or_assign(std::type_index(typeid(Derived)), entry);
        registry.byName.insert_or_assign(entry.name, entry);
    }

    // Throws std::runtime_error for a class that was not registered.
    static SaveDocument Write(const Base& value) {
        const Entry entry = Find(std::type_index(typeid(value)), [&] {
            return "Save type " + TextForm(value) + " is not registered";
        });
        SaveDocument members = entry.write(value);
        SaveDocument json = SaveDocument::object();
        json[TypeKey] = entry.name;
        if (members.is_object()) {
            for (auto it = members.begin(); it != members.end(); ++it) {
                if (it.key() != TypeKey) json[it.key()] = it.value();
            }
        }
        return json;
    }

    // The class "$type" names; without "$type", Base itself when it can be made and read. Null for a
    // JSON null. Throws std::runtime_error for an unknown name.
    static std::shared_ptr<Base> Read(const SaveDocument& json) {
        if (json.is_null()) return nullptr;
        auto type = json.is_object() ? json.find(TypeKey) : json.end();
        if (type == json.end()) {
            if constexpr (std::is_default_constructible_v<Base> && !std::is_abstract_v<Base> &&
                          Detail::ReadableRecord<Base>) {
                auto value = std::make_shared<Base>();
                Detail::RecordFromDocument(json, *value);
                return value;
            } else {
                throw std::runtime_error("Missing \"$type\" for " + QualifiedTypeName<Base>());
            }
        }
        if (!type->is_string()) throw std::runtime_error("\"$type\" is not a text");
        const std::string name = type->template get<std::string>();
        const Entry entry = FindByName(name);
        SaveDocument members = json;
        members.erase(TypeKey);
        return entry.read(members);
    }

private:
    struct Entry {
        std::string name;
        std::function<SaveDocument(const Base&)> write;
        std::function<std::shared_ptr<Base>(const SaveDocument&)> read;
    };
    struct Types {
        std::mutex mutex;
        std::map<std::type_index, Entry> byType;
        std::map<std::string, Entry> byName;
    };
    static Types& Registry() {
        static Types types;
        return types;
    }
    template <class Message>
    static Entry Find(std::type_index type, Message message) {
        auto& registry = Registry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.byType.find(type);
        if (it == registry.byType.end()) throw std::runtime_error(message());
        return it->second;
    }
    static Entry FindByName(const std::string& name) {
        auto& registry = Registry();
        std::lock_guard lock(registry.mutex);
        // "$type" names are compared without a version part, which other writers may add.
        std::string bare = name;
        if (auto comma = bare.find(", Version="); comma != std::string::npos) bare.erase(comma);
        auto it = registry.byName.find(bare);
        if (it == registry.byName.end()) throw std::runtime_error("Unknown save type \"" + name + "\"");
        return it->second;
    }
};

}  // namespace Vorn::Saves
