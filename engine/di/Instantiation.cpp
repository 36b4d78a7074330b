// Injected instantiation.
#include "engine/di/Instantiation.h"

#include "engine/core/Engine.h"

namespace Eng {

namespace {

// Instantiates a template with its components injected. When the current engine has an object
// hook, the plain Instantiate call is used and injection is left to that hook. Otherwise the tree
// is built, injected by the given container and only then handed to InstantiateTree.
bool EngineInjects() {
    const Engine* engine = Engine::TryCurrent();
    return engine && engine->objectHook();
}

}  // namespace

GameObject& InstantiateInjected(Container& container, const Template& tpl, Transform* parent) {
    if (EngineInjects()) return Instantiate(tpl, parent);
    auto tree = tpl.Build();
    container.InjectGameObject(*tree);
    return InstantiateTree(std::move(tree), parent ? &parent->gameObject() : nullptr);
}

GameObject& InstantiateInjected(Container& container, const Template& tpl, Transform* parent,
                                const Vec3& position, const Quat& rotation) {
    if (EngineInjects()) return Instantiate(tpl, parent, position, rotation);
    auto tree = tpl.Build();
    container.InjectGameObject(*tree);
    // Taken before the pointer is moved away, since the pose is set through it afterwards.
    GameObject& made = *tree;
    // Placed while still asleep, so that it wakes where it belongs.
    const bool wasActive = made.activeSelf();
    made.SetActive(false);
    InstantiateTree(std::move(tree), parent ? &parent->gameObject() : nullptr);
    made.transform().SetPositionAndRotation(position, rotation);
    // A root that was built inactive stays inactive.
    made.SetActive(wasActive);
    return made;
}

}  // namespace Eng
