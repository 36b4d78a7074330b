// The node of the scene tree: a name, an active flag, a layer, a Transform and components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Eng {

class Scene;

// Owned by its parent, or by its scene when it is a root, or by whoever holds the
// unique_ptr of a detached tree (template builders). Components are owned by their object.
//
// Activation: an object is active in the hierarchy when it and all its parents are active and
// its root belongs to a loaded scene. Becoming active calls Awake (first time) and OnEnable on
// its enabled components, parents before children; becoming inactive calls OnDisable.
class GameObject : public Object {
public:
    // A new root in the active scene of the running engine.
    static GameObject& Create(std::string name);
    // A new child of `parent`.
    static GameObject& Create(std::string name, GameObject& parent);
    // A tree that belongs to no scene yet (builders of templates and scenes fill these).
    static std::unique_ptr<GameObject> CreateDetached(std::string name);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    int layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    Transform& transform() const { return *transform_; }
    GameObject* parent() const { return parent_; }
    Scene* scene() const;
    // True from the moment Destroy or DestroyImmediate is called on it or on an object above
    // it. NOTE: after Destroy the object still runs and is only freed at the end of the frame;
    // a child moved out of the tree before then is not destroyed and reads false again.
    bool destroyed() const;

    GameObject& CreateChild(std::string name);
    std::size_t childCount() const { return children_.size(); }
    GameObject& GetChild(std::size_t index) const { return *children_.at(index); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // A descendant by slash-separated names ("Panel/Button"), or null.
    GameObject* Find(std::string_view path) const;

    // Adds a component; Awake and OnEnable run at once when the object is active. A type
    // derived from Transform replaces the plain Transform (keeping the local pose). Nothing is
    // injected: a component that needs collaborators is added with the container's
    // AddComponent, which injects it before its Awake.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Adds a component like AddComponent, but hands it to `prepare` first, before Awake,
    // OnEnable or any other call reaches it (the container injects components added at run
    // time this way). When `prepare` throws, the component is removed again without any
    // lifecycle call and the error passes on. Not for Transform types.
    template <class T, class Prepare, class... Args>
    T& AddComponentPrepared(Prepare&& prepare, Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth-first, this object first; without includeInactive, objects that are not
    // activeSelf (and everything under them) are skipped.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Hierarchy edits (Transform::SetParent forwards here). Null parent: a root of the scene
    // the object is in (or of the active scene when it had none).
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    void SetSiblingIndex(int index);

private:
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend GameObject& InstantiateTree(std::unique_ptr<GameObject> root, GameObject* parent);
    friend void Destroy(GameObject& object);
    friend void DestroyImmediate(GameObject& object);
    friend void DestroyImmediate(Component& component);
    friend void DontDestroyOnLoad(GameObject& object);

    explicit GameObject(std::string name);

    // Without `wake`, the caller brings the component's lifecycle in line itself (Wake).
    Component& Attach(std::unique_ptr<Component> component, bool wake = true);
    void Wake(Component& component);
    void RemoveUnwoken(Component& component);
    Component& ReplaceTransform(std::unique_ptr<Transform> transform);
    // Recomputes activeInHierarchy for this subtree and delivers the lifecycle calls.
    void RefreshActive();
    bool ParentChainActive() const;
    std::unique_ptr<GameObject> Detach();
    // Without `refresh` the caller brings activation in line itself (after placing the pose).
    void AdoptChild(std::unique_ptr<GameObject> child, std::size_t index, bool refresh = true);
    void ForEachInTree(const std::function<void(GameObject&)>& fn);

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;       // its destruction is running or done
    bool destroyRequested_ = false;  // Destroy was called: it goes at the end of the frame
    int layer_ = 0;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

// --- templates -------------------------------------------------------------------------------

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    if constexpr (std::is_base_of_v<Transform, T>) {
        ReplaceTransform(std::move(component));
    } else {
        Attach(std::move(component));
    }
    return ref;
}

template <class T, class Prepare, class... Args>
T& GameObject::AddComponentPrepared(Prepare&& prepare, Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponentPrepared needs a Component type");
    static_assert(!std::is_base_of_v<Transform, T>, "a Transform is added with AddComponent");
    T& ref = static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...), false));
    try {
        prepare(ref);
    } catch (...) {
        RemoveUnwoken(ref);
        throw;
    }
    Wake(ref);
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && !go->activeSelf_) continue;
        for (auto* c : go->GetComponents<T>()) out.push_back(c);
        for (auto it = go->children_.rbegin(); it != go->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go != nullptr; go = go->parent_)
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace Eng
