// Spawning crowds.
#include "src/gameplay/characters/CharacterFactory.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/di/Instantiation.h"
#include "src/gameplay/characters/CharacterView.h"

namespace Halvren::Mobrush::Characters {

// Builds a crowd from the template its subclass picks: instantiates it under the parent, finds the
// view in it and hands that the character and the units. Init comes after the injection because
// the view already uses its injected count provider there.
CharacterFactory::CharacterFactory(Eng::Injector& injector)
    : templates_(injector.Resolve<TemplateSettings>()), container_(injector.container()) {}

Eng::Ref<CharacterView> CharacterFactory::Spawn(const CharacterPtr& character, std::vector<Eng::Ref<Unit>> units,
                                                Eng::Transform& parent) {
    const Eng::Template& tpl = CrowdTemplate();
    Eng::GameObject& made = Eng::InstantiateInjected(container_, tpl, &parent);
    CharacterView* view = made.GetComponentInChildren<CharacterView>(true);
    if (!view) {
        // Destroyed before the throw, so that no crowd without a view stays in the scene.
        Eng::Destroy(made);
        throw std::runtime_error("The crowd template '" + tpl.path() + "' has no CharacterView");
    }
    view->Init(character, std::move(units));
    return Eng::Ref<CharacterView>(view);
}

}  // namespace Halvren::Mobrush::Characters
