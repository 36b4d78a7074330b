// Scene roots.
#include "engine/core/Scene.h"

#include <algorithm>

namespace Eng {

// Owns a scene's root objects in an ordered list. AdoptRoot takes an object in and ReleaseRoot
// hands ownership back out, and both keep the object's scene_ in step with the list. The pointers
// from rootObjects do not own their objects.
Scene::~Scene() = default;

GameObject& Scene::CreateRoot(std::string name) {
    auto root = GameObject::CreateDetached(std::move(name));
    GameObject& ref = *root;
    AdoptRoot(std::move(root), roots_.size());
    return ref;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root, std::size_t index, bool refresh) {
    root->parent_ = nullptr;
    root->scene_ = this;
    // An index past the end appends.
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(root));
    GameObject& ref = *roots_[index];
    ref.transform().MarkDirty();
    if (refresh) ref.RefreshActive();
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& root) {
    // The object must be a root of this scene, as the position found is used directly.
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [&](const auto& p) { return p.get() == &root; });
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    out->scene_ = nullptr;
    return out;
}

std::size_t Scene::IndexOfRoot(const GameObject& root) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == &root) return i;
    // Also the answer for an object that is not a root here, so 0 does not prove membership.
    return 0;
}

}  // namespace Eng
