// The application-wide registry of icon sets, loaded by the type's name.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/di/TypeName.h"
#include "engine/ui/Sprite.h"

namespace Vorn::Ui {

// An icon-set asset: a JSON settings file under "Ui/Icons/" + its type's name, read into the
// set by Read. A set that cannot be read throws from Read with the reason.
class IconSet {
public:
    virtual ~IconSet() = default;
    virtual void Read(const nlohmann::json& json) = 0;
};

// Process-wide, main thread. Lives for the whole run.
class Icons {
public:
    // Loads "Ui/Icons/<T>" as a T and keeps it under T, replacing an earlier entry. A missing
    // or unreadable asset is kept as an empty entry (an unreadable one is logged).
    template <class T>
    static void Register() {
        static_assert(std::is_base_of_v<IconSet, T>, "icon sets derive from IconSet");
        Store(typeid(T), Load(Eng::ShortTypeName<T>(), [] {
                  return std::shared_ptr<IconSet>(std::make_shared<T>());
              }));
    }
    // The stored set of T, or null when its entry is empty. Throws std::out_of_range when T was
    // never registered.
    template <class T>
    static std::shared_ptr<T> Get() {
        return std::dynamic_pointer_cast<T>(Entry(typeid(T), Eng::TypeName<T>()));
    }
    // The `nullIcon` of the registered DefaultIcons, or null.
    static Eng::SpritePtr NullImage();
    // Forgets every set (a test's fresh run).
    static void Clear();

private:
    static std::shared_ptr<IconSet> Load(const std::string& name,
                                         std::shared_ptr<IconSet> (*make)());
    static void Store(std::type_index type, std::shared_ptr<IconSet> set);
    static std::shared_ptr<IconSet> Entry(std::type_index type, const std::string& name);
};

}  // namespace Vorn::Ui
