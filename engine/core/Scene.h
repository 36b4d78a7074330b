// A scene: a named set of root objects, loaded and unloaded as a whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Eng {

class Scene {
public:
    explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }

    // A new root object. Inside a scene builder it stays inactive until the scene is loaded.
    GameObject& CreateRoot(std::string name);
    std::vector<GameObject*> rootObjects() const;
    std::size_t rootCount() const { return roots_.size(); }

    // Every component of type T in the scene, depth-first in hierarchy order.
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& root : roots_)
            for (auto* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
        return out;
    }

private:
    friend class GameObject;
    friend class SceneManager;
    friend GameObject& InstantiateTree(std::unique_ptr<GameObject> root, GameObject* parent);
    friend void DontDestroyOnLoad(GameObject& object);

    void AdoptRoot(std::unique_ptr<GameObject> root, std::size_t index, bool refresh = true);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& root);
    std::size_t IndexOfRoot(const GameObject& root) const;

    std::string name_;
    int handle_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Eng
