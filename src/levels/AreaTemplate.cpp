// The root component of a level area, and the named places on it.
#include "src/levels/AreaTemplate.h"

namespace Halvren::LevelBased {

// "area_01" gives "Levels/Generated/area_01", without the ".json" of the description file.
std::string AreaTemplate::PathOf(std::string_view areaId) {
    return std::string(kFolder) + "/" + std::string(areaId);
}

// Counted from 0, to match the indices of description->gates.
std::string AreaLayout::GateName(std::size_t index) { return "Gate " + std::to_string(index); }

// The places are looked up by name on each call and not cached, so renaming a child makes its
// lookup return null.
Eng::GameObject* AreaLayout::PlayerPlaceholder() const { return gameObject().Find(kPlayerPlaceholder); }
Eng::GameObject* AreaLayout::BotPlaceholder() const { return gameObject().Find(kBotPlaceholder); }
Eng::GameObject* AreaLayout::GatesObject() const { return gameObject().Find(kGates); }

std::vector<Eng::GameObject*> AreaLayout::Gates() const {
    std::vector<Eng::GameObject*> gates;
    if (Eng::GameObject* container = GatesObject()) {
        // Stops at the first missing index: with "Gate 0", "Gate 1" and "Gate 3" it returns two
        // gates. Without a container the list is empty.
        for (std::size_t i = 0; Eng::GameObject* gate = container->Find(GateName(i)); ++i) gates.push_back(gate);
    }
    return gates;
}

Eng::GameObject* AreaLayout::Finish() const { return gameObject().Find(kFinish); }

// Searched for below the finish, so without a finish there is no end point either.
Eng::GameObject* AreaLayout::PlayerEndPoint() const {
    Eng::GameObject* finish = Finish();
    return finish ? finish->Find(kPlayerEndPoint) : nullptr;
}

Eng::GameObject* AreaLayout::BotEndPoint() const {
    Eng::GameObject* finish = Finish();
    return finish ? finish->Find(kBotEndPoint) : nullptr;
}

Eng::GameObject* AreaLayout::StopLine() const { return gameObject().Find(kStopLine); }

}  // namespace Halvren::LevelBased
