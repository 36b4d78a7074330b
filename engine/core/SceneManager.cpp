// Scene loading and unloading, carried out one frame after the request.
#include "engine/core/SceneManager.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Eng {

namespace {
// Queues load and unload requests and carries them out in order when ProcessRequests runs. LoadNow
// builds a scene while it is still marked not loaded, runs the object hook, then activates the
// roots and tells the listeners; UnloadNow tells the listeners first, then destroys the roots and
// drops the scene. scenes_ owns the open scenes and active_ points at one of them or is null. The
// persistent scene is held apart, so unloading the open scenes does not touch it.
std::map<std::string, SceneBuilder>& Builders() {
    static std::map<std::string, SceneBuilder> builders;
    return builders;
}
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
constexpr const char* kStartSceneName = "Untitled";
}  // namespace

SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>(kPersistentSceneName, 0)) {
    // This scene never goes through LoadNow, so it is marked loaded by hand. Its handle 0 cannot
    // clash, as nextHandle_ starts at 1.
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() { UnloadAllNow(); }

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    Builders()[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) { return Builders().count(name) > 0; }

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    // An unknown name fails here, at the caller, rather than in a later frame's log.
    if (!IsRegistered(name)) throw std::runtime_error("Scene '" + name + "' is not registered");
    auto op = std::make_shared<AsyncOperation>();
    requests_.push_back({true, name, mode, op});
    return op;
}

// The name is looked up only when the request is processed, so it may refer to a scene whose load
// is still queued ahead of it.
AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    requests_.push_back({false, name, LoadSceneMode::Single, op});
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const Scene& scene) {
    return UnloadSceneAsync(scene.name());
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Matches by address among the open scenes, so the persistent scene and one still being built give
// false.
bool SceneManager::SetActiveScene(Scene& scene) {
    for (const auto& s : scenes_)
        if (s.get() == &scene && s->isLoaded()) {
            active_ = s.get();
            return true;
        }
    return false;
}

Scene& SceneManager::EnsureActiveScene() {
    if (active_) return *active_;
    auto scene = std::make_unique<Scene>(kStartSceneName, nextHandle_++);
    scene->loaded_ = true;
    // Moving the unique_ptr into the list does not move the Scene, so this pointer stays valid.
    active_ = scene.get();
    scenes_.push_back(std::move(scene));
    return *active_;
}

void SceneManager::ProcessRequests() {
    // Only what was asked before this frame: requests made while processing wait a frame.
    std::deque<Request> batch;
    batch.swap(requests_);
    for (auto& request : batch) {
        // A failing builder or listener is logged; the other requests still run and every
        // operation completes, so that nobody waits on it for ever.
        try {
            if (request.load) {
                LoadNow(request);
            } else if (Scene* scene = GetSceneByName(request.name)) {
                UnloadNow(*scene);
            } else {
                Log::Warning("Cannot unload scene '" + request.name + "': it is not open");
            }
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        request.operation->Complete();
    }
}

void SceneManager::LoadNow(const Request& request) {
    // The old scenes go before the builder runs, so a Single load that fails does not bring them
    // back.
    if (request.mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) UnloadNow(*scenes_.back());
    }
    auto scene = std::make_unique<Scene>(request.name, nextHandle_++);
    Scene& ref = *scene;
    // Listed before it is built, so the builder can already find it by name.
    scenes_.push_back(std::move(scene));
    try {
        Builders().at(request.name)(ref);
        if (Engine* engine = Engine::TryCurrent(); engine && engine->objectHook()) {
            for (GameObject* root : ref.rootObjects()) engine->objectHook()(*root);
        }
    } catch (...) {
        // Nothing of a scene that failed to build wakes up; it is not left open half-built.
        UnloadNow(ref, false);
        // The scene is destroyed by now, so the message uses the request's name. The original
        // exception travels along as the nested cause.
        std::throw_with_nested(std::runtime_error("Cannot load scene '" + request.name + "'"));
    }
    ref.loaded_ = true;
    // An additive load leaves the active scene alone unless there is none.
    if (!active_ || request.mode == LoadSceneMode::Single) active_ = &ref;
    // Awake and OnEnable may destroy roots, make new ones or move them out
    // (DontDestroyOnLoad): walk a snapshot.
    std::vector<Ref<GameObject>> roots;
    roots.reserve(ref.roots_.size());
    for (const auto& root : ref.roots_) roots.emplace_back(root.get());
    // Roots that are gone or now belong to another scene are skipped.
    for (const auto& root : roots)
        if (GameObject* go = root.Get(); go && go->scene_ == &ref) go->RefreshActive();
    // Walks a copy, so a listener may add another without disturbing the loop; the new one is
    // first called at the next load.
    auto listeners = loaded_;
    for (auto& l : listeners) {
        try {
            l(ref);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

void SceneManager::UnloadNow(Scene& scene, bool notify) {
    if (notify) {
        auto listeners = unloaded_;
        for (auto& l : listeners) {
            try {
                l(scene);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
    }
    while (!scene.roots_.empty()) DestroyImmediate(*scene.roots_.back());
    scene.loaded_ = false;
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        if (it->get() != &scene) continue;
        // Taken out of the list first, so the scene outlives the active_ check and dies at the end
        // of this block. The caller's reference is dead after that.
        std::unique_ptr<Scene> dying = std::move(*it);
        scenes_.erase(it);
        // The earliest opened scene takes over: with A, B and C open and B active, unloading B
        // makes A active.
        if (active_ == dying.get()) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
        break;
    }
}

void SceneManager::UnloadAllNow() {
    while (!scenes_.empty()) UnloadNow(*scenes_.back());
    // The persistent scene is emptied but kept, without telling the unloaded listeners, so
    // dontDestroyOnLoadScene stays usable and a second call finds nothing left to destroy.
    if (persistent_) {
        while (!persistent_->roots_.empty()) DestroyImmediate(*persistent_->roots_.back());
    }
}

}  // namespace Eng
