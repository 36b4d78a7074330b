// GameObject: hierarchy, activation and component ownership.
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Eng {

// Keeps a tree in which each parent, or the scene for a root, owns its objects through unique_ptr,
// while links upward are raw pointers. Structural edits carry that unique_ptr from Detach to
// AdoptChild or the scene, and RefreshActive then recomputes the cached activeInHierarchy_
// downward and brings components in line through SyncLive. Lifecycle callbacks can change the tree
// during that walk, so it goes over Ref snapshots. The Transform made here takes slot 0 of
// components_, which ReplaceTransform relies on.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then own components; every Ref to them dies with them.
    children_.clear();
    // All components are marked dead before the first is freed, so a destructor cannot reach an
    // already freed sibling through a Ref.
    for (auto& c : components_) c->MarkDead();
    components_.clear();
}

GameObject& GameObject::Create(std::string name) {
    Scene& scene = Engine::Current().scenes().EnsureActiveScene();
    return scene.CreateRoot(std::move(name));
}

GameObject& GameObject::Create(std::string name, GameObject& parent) {
    return parent.CreateChild(std::move(name));
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& ref = *child;
    AdoptChild(std::move(child), children_.size());
    return ref;
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

bool GameObject::destroyed() const {
    if (destroyed_) return true;
    for (const GameObject* go = this; go != nullptr; go = go->parent_)
        if (go->destroyRequested_) return true;
    return false;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Under an inactive parent only this flag changes: RefreshActive finds the hierarchy state
    // still false and returns. The flag takes effect once the parent wakes.
    activeSelf_ = value;
    RefreshActive();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= 32) throw std::out_of_range("layer index must be in [0, 32)");
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    // Checks the range before any child is touched, so a bad index throws with the whole subtree
    // unchanged.
    SetLayer(layer);
    for (auto& child : children_) child->SetLayerRecursively(layer);
}

bool GameObject::ParentChainActive() const {
    // A child made under a dying object (from its OnDisable or OnDestroy) never wakes.
    if (parent_) return parent_->activeInHierarchy_ && !parent_->destroyed_;
    // A detached tree has no scene on its root and therefore stays inactive until it is adopted.
    return scene_ != nullptr && scene_->isLoaded();
}

void GameObject::RefreshActive() {
    const bool should = !destroyed_ && activeSelf_ && ParentChainActive();
    if (should == activeInHierarchy_) return;  // children depend only on us: unchanged too
    // Stored before any callback runs: children read it through ParentChainActive, and a nested
    // RefreshActive compares against it.
    activeInHierarchy_ = should;
    // Callbacks may add, remove, move or destroy components and children (this object too)
    // while we walk, so walk snapshots and skip whatever died or left. What is added meanwhile
    // was brought in line by the adding itself.
    const std::shared_ptr<LifeToken> self = lifeToken();
    std::vector<Ref<Component>> components;
    components.reserve(components_.size());
    for (const auto& c : components_) components.emplace_back(c.get());
    for (const auto& ref : components) {
        // The token is held by shared_ptr and outlives this object. Once a callback has freed the
        // object, no member may be read, so this test comes first.
        if (!self->alive) return;
        Component* c = ref.Get();
        if (c && c->gameObject_ == this) c->SyncLive();
    }
    if (!self->alive || children_.empty()) return;
    // Taken after the component callbacks, so it includes children they added; those already in
    // line return early.
    std::vector<Ref<GameObject>> children;
    children.reserve(children_.size());
    for (const auto& child : children_) children.emplace_back(child.get());
    for (const auto& ref : children) {
        if (!self->alive) return;
        GameObject* child = ref.Get();
        // Each child recomputes from the current state instead of receiving `should`. If a
        // callback has switched this object off again meanwhile, the remaining children settle on
        // the newer value.
        if (child && child->parent_ == this) child->RefreshActive();
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> component, bool wake) {
    component->gameObject_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (wake) Wake(ref);
    return ref;
}

void GameObject::Wake(Component& component) {
    // On an inactive object the component stays asleep until a later RefreshActive reaches it.
    if (activeInHierarchy_ && component.gameObject_ == this) component.SyncLive();
}

void GameObject::RemoveUnwoken(Component& component) {
    // Flagged first so that GetComponent skips it and Refs drop it; the erase then frees it, and
    // the caller's reference dangles.
    component.destroyed_ = true;
    component.MarkDead();
    std::erase_if(components_, [&](const auto& c) { return c.get() == &component; });
}

Component& GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    Transform* old = transform_;
    // Compares the exact type: only a plain Transform can be replaced, and a second special one
    // throws before anything has changed.
    if (typeid(*old) != typeid(Transform))
        throw std::logic_error("GameObject '" + name_ + "' already has a special transform");
    transform->localPosition_ = old->localPosition_;
    transform->localRotation_ = old->localRotation_;
    transform->localScale_ = old->localScale_;
    transform->gameObject_ = this;
    transform_ = transform.get();
    old->destroyed_ = true;
    if (old->awoken_) Engine::Current().Unregister(*old);
    old->MarkDead();
    // Frees the old transform, so the pose copy, Unregister and MarkDead must all come before
    // this.
    components_[0] = std::move(transform);
    transform_->MarkDirty();
    if (activeInHierarchy_) transform_->SyncLive();
    return *transform_;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, std::size_t index, bool refresh) {
    child->parent_ = this;
    child->scene_ = nullptr;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    GameObject& ref = *children_[index];
    ref.transform_->MarkDirty();
    ref.transform_->OnParentChanged();
    if (refresh) ref.RefreshActive();
}

// The caller receives ownership, and dropping the result destroys the subtree. For a child,
// activeInHierarchy_ keeps its old value until RefreshActive runs.
std::unique_ptr<GameObject> GameObject::Detach() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& p) { return p.get() == this; });
        std::unique_ptr<GameObject> self = std::move(*it);
        siblings.erase(it);
        parent_ = nullptr;
        return self;
    }
    if (scene_) return scene_->ReleaseRoot(*this);
    throw std::logic_error("GameObject '" + name_ + "' is a detached root; its owner holds it");
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ && (parent != nullptr || scene_ != nullptr)) return;
    // Moving into or out of a tree that is being destroyed would keep dead objects in a
    // live tree, or live ones in a tree about to be freed.
    if (destroyed_ || (parent && parent->destroyed_)) {
        const GameObject& dying = destroyed_ ? *this : *parent;
        Log::Error("Cannot move '" + name_ + "': '" + dying.name_ + "' is being destroyed");
        return;
    }
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("cannot parent '" + name_ + "' under itself");

    // World values and the scene depend on the parent chain, so they are read before Detach breaks
    // it.
    const Vec3 worldPos = transform_->position();
    const Quat worldRot = transform_->rotation();
    const Vec3 worldScale = transform_->lossyScale();
    Scene* oldScene = scene();

    // The pose is settled before activation changes, so that OnEnable / OnDisable see the
    // object where it ends up.
    std::unique_ptr<GameObject> self = Detach();
    if (parent) {
        parent->AdoptChild(std::move(self), parent->children_.size(), false);
    } else {
        // A child taken from a detached tree has no old scene and becomes a root of the active
        // one.
        Scene* target = oldScene ? oldScene : &Engine::Current().scenes().EnsureActiveScene();
        target->AdoptRoot(std::move(self), target->roots_.size(), false);
    }
    if (worldPositionStays) {
        transform_->SetPositionAndRotation(worldPos, worldRot);
        const Vec3 parentScale = parent ? parent->transform_->lossyScale() : kVec3One;
        // Per axis: world scale 6 under a parent scale of 2 gives local 3. Under a parent scale of
        // 0 the world value itself is kept.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        transform_->SetLocalScale({safeDiv(worldScale.x, parentScale.x),
                                   safeDiv(worldScale.y, parentScale.y),
                                   safeDiv(worldScale.z, parentScale.z)});
    }
    // A move between two active parents leaves the state equal, so no OnDisable or OnEnable
    // results.
    RefreshActive();
}

int GameObject::siblingIndex() const {
    if (parent_) {
        const auto& s = parent_->children_;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i].get() == this) return static_cast<int>(i);
    } else if (scene_) {
        return static_cast<int>(scene_->IndexOfRoot(*this));
    }
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    std::vector<std::unique_ptr<GameObject>>* list =
        parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    const auto current = static_cast<std::size_t>(siblingIndex());
    // With four siblings, -2 becomes 0 and 9 becomes 3. The list holds at least this object, so
    // size() - 1 cannot wrap.
    const std::size_t target = std::min<std::size_t>(std::max(index, 0), list->size() - 1);
    if (current == target) return;
    auto self = std::move((*list)[current]);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(current));
    // `target` is the final position, counted after the removal: moving A to 2 in A B C D gives B
    // C A D.
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(target), std::move(self));
}

// Each step searches direct children and takes the first match, without trying a later sibling of
// the same name. An empty path returns this object, and "Panel/" gives the same result as "Panel".
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : node->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

void GameObject::ForEachInTree(const std::function<void(GameObject&)>& fn) {
    fn(*this);
    // Indexing with a fresh size() each round tolerates `fn` appending children, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(fn);
}

}  // namespace Eng
