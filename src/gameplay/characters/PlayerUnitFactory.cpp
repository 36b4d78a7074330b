// Making units.
#include "src/gameplay/characters/PlayerUnitFactory.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/di/Instantiation.h"
#include "src/gameplay/characters/Unit.h"

namespace Halvren::Mobrush::Characters {

// Builds units by instantiating the unit template through the container, so that their components
// are injected. CreateUnits repeats CreateUnit, which looks the template up again for each unit
// and scatters it around the parent.
PlayerUnitFactory::PlayerUnitFactory(Eng::Injector& injector)
    : templates_(injector.Resolve<TemplateSettings>()), container_(injector.container()) {}

Eng::Ref<Unit> PlayerUnitFactory::CreateUnit(Eng::Transform& parent) {
    const Eng::Template& tpl = templates_->PlayerUnitTemplate();
    const Eng::Vec2 offset = Eng::Random::InsideUnitCircle();
    // The disc's y becomes world z: an offset of (0.3, -0.5) places the unit at the parent plus
    // (0.3, 0, -0.5).
    const Eng::Vec3 at = parent.position() + Eng::Vec3(offset.x, 0.0f, offset.y);
    Eng::GameObject& made = Eng::InstantiateInjected(container_, tpl, &parent, at, Eng::kQuatIdentity);
    Unit* unit = made.GetComponent<Unit>();
    if (!unit) {
        // The object already exists under the parent here, so it is destroyed before the throw.
        Eng::Destroy(made);
        throw std::runtime_error("The unit template '" + tpl.path() + "' has no Unit on its root");
    }
    return Eng::Ref<Unit>(unit);
}

std::vector<Eng::Ref<Unit>> PlayerUnitFactory::CreateUnits(std::int32_t amount, Eng::Transform& parent) {
    std::vector<Eng::Ref<Unit>> units;
    // Must precede the cast below, where -1 would become a huge size.
    if (amount <= 0) return units;
    units.reserve(static_cast<std::size_t>(amount));
    for (std::int32_t i = 0; i < amount; ++i) units.push_back(CreateUnit(parent));
    return units;
}

}  // namespace Halvren::Mobrush::Characters
