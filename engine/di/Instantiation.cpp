// Instantiating a template through a container.
#include "engine/di/Instantiation.h"

#include "engine/core/Engine.h"

namespace Eng {

GameObject& InstantiateInjected(Container& container, const Template& tpl, Transform* parent) {
    if (Engine::Current().objectHook()) return Instantiate(tpl, parent);
    auto tree = tpl.Build();
    container.InjectGameObject(*tree);
    return InstantiateTree(std::move(tree), parent ? &parent->gameObject() : nullptr);
}

}  // namespace Eng
