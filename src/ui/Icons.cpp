// The icon-set registry.
#include "src/ui/Icons.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "src/ui/DefaultIcons.h"

namespace Vorn::Ui {

namespace {

// Keeps one icon set per type in a map created on first use. Registration loads a set and stores
// the result, even when it is null, and lookups go by the same type key.
std::map<std::type_index, std::shared_ptr<IconSet>>& Registry() {
    static std::map<std::type_index, std::shared_ptr<IconSet>> registry;
    return registry;
}

}  // namespace

std::shared_ptr<IconSet> Icons::Load(const std::string& name, std::shared_ptr<IconSet> (*make)()) {
    const std::string path = "Ui/Icons/" + name;
    try {
        auto json = Eng::Resources::LoadJson(path);
        if (!json) return nullptr;
        auto set = make();
        // If Read throws, the half-filled set is dropped and the caller gets null.
        set->Read(*json);
        return set;
    } catch (const std::exception& e) {
        Eng::Log::Error("Icon set " + path + " can not be read: " + e.what());
        return nullptr;
    }
}

void Icons::Store(std::type_index type, std::shared_ptr<IconSet> set) {
    Registry().insert_or_assign(type, std::move(set));
}

std::shared_ptr<IconSet> Icons::Entry(std::type_index type, const std::string& name) {
    auto it = Registry().find(type);
    // A type that was never registered throws here, whereas one whose asset failed to load has an
    // entry and returns null.
    if (it == Registry().end())
        throw std::out_of_range("The given key '" + name + "' was not present in the icon registry");
    return it->second;
}

Eng::SpritePtr Icons::NullImage() {
    auto it = Registry().find(typeid(DefaultIcons));
    if (it == Registry().end() || !it->second) return nullptr;
    // The cast holds because Register stores under a type's key only a set made as that type.
    return static_cast<const DefaultIcons&>(*it->second).nullIcon;
}

void Icons::Clear() { Registry().clear(); }

}  // namespace Vorn::Ui
