// Scene builders by name, loading and unloading as operations, the active scene.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace Eng {

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(Scene&)>;

// Owned by the Engine. Requests complete on a later frame, in the order they were made:
// a load builds the scene (objects inactive), runs the engine's object hook for every root
// (the container injects there), marks the scene loaded (Awake, OnEnable), fires the loaded
// listeners and completes its operation. A Single load first unloads every other open scene
// except the one that keeps objects across loads.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // Registers (or replaces) the builder of a scene name; process-wide.
    static void Register(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);

    AsyncOperationPtr LoadSceneAsync(const std::string& name,
                                     LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    AsyncOperationPtr UnloadSceneAsync(const Scene& scene);

    // Open scenes in load order (the scene of objects kept across loads is not counted).
    std::size_t sceneCount() const { return scenes_.size(); }
    Scene& GetSceneAt(std::size_t index) const { return *scenes_.at(index); }
    Scene* GetSceneByName(const std::string& name) const;
    Scene* activeScene() const { return active_; }
    // The scene must be open and loaded; false otherwise.
    bool SetActiveScene(Scene& scene);
    Scene& dontDestroyOnLoadScene() { return *persistent_; }

    // A scene for objects created before any scene was loaded; it is the active scene until
    // the first load completes.
    Scene& EnsureActiveScene();

    // Called by the Engine once per frame: carries out the requests made before this frame.
    void ProcessRequests();

    using SceneListener = std::function<void(Scene&)>;
    // Listeners run in the order they were added, after the scene's objects are active
    // (loaded) or before they are destroyed (unloaded).
    void AddLoadedListener(SceneListener listener) { loaded_.push_back(std::move(listener)); }
    void AddUnloadedListener(SceneListener listener) { unloaded_.push_back(std::move(listener)); }

    // Every component of type T in the open scenes (and the persistent one), in scene order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& scene : scenes_)
            for (auto* c : scene->FindComponents<T>(includeInactive)) out.push_back(c);
        for (auto* c : persistent_->FindComponents<T>(includeInactive)) out.push_back(c);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // Destroys every scene (the engine's shutdown).
    void UnloadAllNow();

private:
    struct Request {
        bool load = true;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        AsyncOperationPtr operation;
    };
    void LoadNow(const Request& request);
    // Without `notify` the unloaded listeners are not told (a scene that never loaded).
    void UnloadNow(Scene& scene, bool notify = true);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::deque<Request> requests_;
    std::vector<SceneListener> loaded_;
    std::vector<SceneListener> unloaded_;
    int nextHandle_ = 1;
};

}  // namespace Eng
