// The frame loop, hooks, registry of live components and deferred destruction.
#include "engine/core/Engine.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/QuitSignals.h"
#include "engine/core/Resources.h"

namespace Eng {

namespace {
// Runs the game frame by frame and carries out the destruction of objects. Run calls Frame until a
// quit or a frame limit; Frame moves time on, alternates hooks with component calls, then destroys
// what was queued and compacts the loops before the last two phases. Register appends components
// to the loops and Unregister leaves a null behind, so indices hold while a loop is being walked.
// Hook lists work alike: during a run, removal only marks and additions wait. gCurrent links
// components and free functions to the engine; the constructor sets it and the destructor puts the
// previous one back.
Engine* gCurrent = nullptr;
// Render has to stay the last phase: its value plus one sizes hooks_, which is indexed by phase.
// Phases 0 to 5 give 6 lists.
constexpr int kPhaseCount = static_cast<int>(EnginePhase::Render) + 1;
}  // namespace

// A variable that is set but empty counts as unset and falls through to the next choice. Nothing
// is created here; the constructor does that.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "mobrush";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "mobrush";
    return std::filesystem::current_path() / "mobrush-data";
}

Engine::Engine(EngineOptions options) : options_(std::move(options)), hooks_(kPhaseCount) {
    previous_ = gCurrent;
    gCurrent = this;
    if (options_.virtualClock)
        clock_ = std::make_unique<VirtualClock>(options_.virtualFrameSeconds, options_.virtualStepsInRealTime);
    else
        clock_ = std::make_unique<RealClock>();
    // Baseline for the first frame's delta. A virtual clock reads 0 here and BeginFrame advances
    // it before Frame reads it, so the first delta is one whole step.
    lastClock_ = clock_->Now();

    dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
    try {
        Files::CreateFolders(dataDir_);
        // Creating files in a folder takes both write and search permission on it, and a folder
        // that already existed may lack either.
        if (::access(dataDir_.c_str(), W_OK | X_OK) != 0) {
            throw std::runtime_error(std::string("Cannot write into it: ") + std::strerror(errno));
        }
    } catch (const std::exception& e) {
        // The failure does not end construction: the reason is kept for dataDirProblem() and the
        // steps below go on with the same dataDir_.
        dataDirProblem_ = e.what();
        Log::Error("The data folder " + dataDir_.string() + " cannot be used: " + dataDirProblem_);
    }
    if (options_.logToFile) {
        fileLog_ = std::make_shared<FileLogSink>(dataDir_ / "mobrush.log");
        Log::AddSink(fileLog_);
    }

    if (!options_.assetsDir.empty()) {
        assetsDir_ = options_.assetsDir;
    } else if (const char* env = std::getenv("MOBRUSH_ASSETS"); env && *env) {
        assetsDir_ = env;
    } else {
        assetsDir_ = MOBRUSH_SOURCE_ASSETS;
    }
    Resources::SetRoot(assetsDir_);
    Screen::SimulateInsets({});
    Screen::Set(options_.screenWidth, options_.screenHeight, options_.screenDpi);
    Screen::SetSafeArea({0, 0, static_cast<float>(options_.screenWidth),
                         static_cast<float>(options_.screenHeight)});

    preferences_ = std::make_unique<PreferenceStore>(dataDir_ / "prefs.json");
    scenes_ = std::make_unique<SceneManager>();
    // The high order puts this flush behind EndOfFrame hooks of lower order, so preferences they
    // change are saved in the same frame. Capturing `this` is sound because the hook lives in this
    // engine's own list and the engine cannot be copied.
    AddHook(EnginePhase::EndOfFrame, 1000, [this] {
        if (preferences_->dirty()) preferences_->Save();
    });
}

// The order matters. Shutdown actions still find scenes and preferences in place; scenes unload
// while this engine is current, since dying components look it up to unregister; preferences are
// saved after that, keeping what OnDestroy handlers changed; the file sink goes late so that it
// still receives what those steps log.
Engine::~Engine() {
    for (auto it = shutdownActions_.rbegin(); it != shutdownActions_.rend(); ++it) {
        try {
            (*it)();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    scenes_->UnloadAllNow();
    scenes_.reset();
    preferences_->Save();
    if (fileLog_) Log::RemoveSink(fileLog_);
    gCurrent = previous_;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("No engine is running");
    return *gCurrent;
}

Engine* Engine::TryCurrent() { return gCurrent; }

VirtualClock* Engine::virtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }

void Engine::InsertSorted(std::vector<Hook>& list, Hook hook) {
    // upper_bound finds the place after equal orders, which keeps ties in the order they were
    // added: a new 5 in 0, 5, 5, 10 goes to index 3.
    auto at = std::upper_bound(list.begin(), list.end(), hook.order,
                               [](int o, const Hook& h) { return o < h.order; });
    list.insert(at, std::move(hook));
}

HookHandle Engine::AddHook(EnginePhase phase, int order, std::function<void()> hook) {
    auto& list = hooks_[static_cast<int>(phase)];
    // Ids start at 1, leaving 0 to mean an empty HookHandle.
    const std::uint64_t id = nextHookId_++;
    Hook entry{id, order, std::move(hook)};
    // Inserting into the list being walked could reallocate it under the running function or shift
    // entries past the index, so the new hook waits in `added`.
    if (list.running)
        list.added.push_back(std::move(entry));
    else
        InsertSorted(list.hooks, std::move(entry));
    return HookHandle{id};
}

void Engine::RemoveHook(HookHandle handle) {
    // The handle carries no phase, so every list is searched. An empty or already removed handle
    // matches nothing and changes nothing.
    for (auto& list : hooks_) {
        for (auto& h : list.hooks)
            if (h.id == handle.id) h.removed = true;
        std::erase_if(list.added, [&](const Hook& h) { return h.id == handle.id; });
        // While the phase runs, the entry may be the very function now executing; erasing it would
        // destroy it mid-call. RunHooks erases the marked ones afterwards.
        if (!list.running) std::erase_if(list.hooks, [](const Hook& h) { return h.removed; });
    }
}

void Engine::AddShutdownAction(std::function<void()> action) {
    shutdownActions_.push_back(std::move(action));
}

void Engine::RunHooks(EnginePhase phase) {
    // No copy of the list (this runs every fixed step): removal marks, additions wait.
    auto& list = hooks_[static_cast<int>(phase)];
    if (list.running) return;  // a hook ran the frame loop itself; do not re-enter
    list.running = true;
    for (std::size_t i = 0; i < list.hooks.size(); ++i) {
        if (list.hooks[i].removed) continue;
        try {
            list.hooks[i].fn();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    list.running = false;
    // Marked hooks go first and waiting ones are merged next, each by its order, so the list is
    // sorted and free of removed hooks before the next run.
    std::erase_if(list.hooks, [](const Hook& h) { return h.removed; });
    if (!list.added.empty()) {
        for (auto& h : list.added) InsertSorted(list.hooks, std::move(h));
        list.added.clear();
    }
}

template <class Fn>
void Engine::ForEachLive(std::vector<Component*>& list, Fn fn) {
    // Components registered during the loop join from the next loop.
    const std::size_t count = list.size();
    // The components lie all over the heap and each call first waits for its component's
    // memory: asking a few calls ahead lets that wait overlap the calls before it. A
    // prefetch never faults, even of a component that is gone by then.
    constexpr std::size_t kAhead = 6;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(list[i + kAhead]);
        Component* c = list[i];
        // A null slot was unregistered, perhaps by an earlier call in this same loop. The started_
        // test also holds back FixedUpdate: fixed steps come before RunStarts in a frame, so a
        // component woken by a scene request gets its first fixed step in a later frame.
        if (!c || !c->live_ || !c->started_) continue;
        try {
            fn(*c);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

void Engine::RunFixedSteps() {
    // Capping the frame's share bounds the number of steps after a long stall; the time above the
    // cap is dropped, not caught up later.
    const double delta = std::min(time_.unscaledDeltaTime, time_.maximumDeltaTime);
    fixedAccumulator_ += delta * time_.timeScale;
    const double frameTime = time_.time;
    const double frameDelta = time_.deltaTime;
    // The remainder carries over to the next frame: with steps of 0.02, an accumulated 0.05 runs
    // two and leaves 0.01. The small tolerance keeps rounding from delaying a step that is due.
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        // During a step, time and deltaTime show the fixed values, so code reading them works
        // unchanged in FixedUpdate; the frame's own values are put back after the loop.
        time_.time = time_.fixedTime;
        time_.deltaTime = time_.fixedDeltaTime;
        ForEachLive(loops_[kFixedLoop], [](Component& c) { c.FixedUpdate(); });
        RunHooks(EnginePhase::FixedUpdate);
        time_.inFixedStep = false;
    }
    time_.time = frameTime;
    time_.deltaTime = frameDelta;
}

void Engine::RunStarts() {
    // Start may enable more components; those start in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        // The pointer is copied out because Start may queue more components and so reallocate the
        // vector. Get gives null for one that has died since it was queued.
        Component* c = pendingStart_[i].Get();
        // Disabling and re-enabling a component before its Start queues it twice; the started_
        // test skips the second entry.
        if (!c || c->started_ || !c->live_) continue;
        // Set before the call, so that a component toggling itself inside Start is not queued
        // again by SyncLive.
        c->started_ = true;
        try {
            c->Start();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    // Those not live yet (disabled before their Start) wait for their next OnEnable.
    pendingStart_.clear();
}

void Engine::Frame() {
    clock_->BeginFrame();
    const double now = clock_->Now();
    // Never negative, so a clock reading that went back would give an empty frame rather than
    // reverse time.
    const double raw = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    time_.frameCount++;
    time_.unscaledDeltaTime = raw;
    time_.unscaledTime += raw;
    // Only the scaled delta is capped. With a cap of 0.1 and a scale of 2, a stall of 0.5 s gives
    // deltaTime 0.2 and unscaledDeltaTime 0.5.
    time_.deltaTime = std::min(raw, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;

    RunHooks(EnginePhase::EarlyUpdate);
    scenes_->ProcessRequests();
    RunFixedSteps();
    RunStarts();
    ForEachLive(loops_[kUpdateLoop], [](Component& c) { c.Update(); });
    RunHooks(EnginePhase::Update);
    ForEachLive(loops_[kLateLoop], [](Component& c) { c.LateUpdate(); });
    RunHooks(EnginePhase::LateUpdate);
    // Runs before compaction so that the slots emptied by destruction are closed in the same
    // frame, and before the last two phases so that Render hooks no longer meet the destroyed
    // objects.
    DestroyPending();
    CompactRegistry();
    RunHooks(EnginePhase::EndOfFrame);
    RunHooks(EnginePhase::Render);
}

void Engine::Run(std::optional<std::int64_t> frames) {
    std::int64_t ran = 0;
    // Quit is noticed only between frames: the running frame is completed first. A limit of 0 runs
    // none.
    while (!quitRequested_ && (!frames || ran < *frames)) {
        if (const int signal = QuitSignals::Received(); signal != 0) {
            Log::Info(std::string("Quitting on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
            Quit();
            break;
        }
        // The wall clock, not the engine's: a paced virtual clock reads the same all frame long.
        const auto start = std::chrono::steady_clock::now();
        Frame();
        ++ran;
        if (clock_->pacesToRealTime() && targetFrameRate_ > 0) {
            const double budget = 1.0 / targetFrameRate_;
            const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Sleeps off only what the frame left over: at 50 frames per second the budget is 20
            // ms, so a frame of 5 ms sleeps 15. A frame over budget is not made up for later.
            if (spent < budget)
                std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
        }
    }
}

void Engine::Register(Component& component) {
    component.registered_ = true;
    registryDirty_ = true;
    for (int loop = 0; loop < kLoopCount; ++loop) {
        // The slot is the index the pointer is about to take, letting Unregister clear it without
        // a search.
        component.slots_[loop] = static_cast<int>(loops_[loop].size());
        loops_[loop].push_back(&component);
    }
}

void Engine::Unregister(Component& component) {
    if (!component.registered_) return;
    component.registered_ = false;
    registryDirty_ = true;
    for (int loop = 0; loop < kLoopCount; ++loop) {
        const int slot = component.slots_[loop];
        // Clears the slot only if it still holds this component, so a stale index cannot knock out
        // another one. Indices of -1 belong to loops it was dropped from as idle.
        if (slot >= 0 && static_cast<std::size_t>(slot) < loops_[loop].size() &&
            loops_[loop][slot] == &component)
            loops_[loop][slot] = nullptr;
        component.slots_[loop] = -1;
    }
}

void Engine::QueueStart(Component& component) { pendingStart_.emplace_back(&component); }

void Engine::CompactRegistry() {
    // A steady frame of thousands of components changes none of the lists.
    if (!registryDirty_) return;
    registryDirty_ = false;
    for (int loop = 0; loop < kLoopCount; ++loop) {
        auto& list = loops_[loop];
        std::size_t out = 0;
        // Slides the kept entries forward in their order and rewrites their slots. From A, null,
        // idle B, C the result is A at 0 and C at 1. An idle component leaves only this loop and
        // stays registered for the others.
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c) continue;
            const bool idle = loop == kUpdateLoop  ? c->noUpdate_
                              : loop == kFixedLoop ? c->noFixedUpdate_
                                                   : c->noLateUpdate_;
            if (idle) {
                c->slots_[loop] = -1;
                continue;
            }
            c->slots_[loop] = static_cast<int>(out);
            list[out++] = c;
        }
        list.resize(out);
    }
}

void Engine::DestroyLater(GameObject& object) { pendingDestroy_.emplace_back(&object); }
void Engine::DestroyLater(Component& component) { pendingDestroy_.emplace_back(&component); }

void Engine::DestroyPending() {
    // OnDestroy handlers may ask for more destruction: keep going until none is left.
    while (!pendingDestroy_.empty()) {
        // The batch is taken out first, because OnDestroy handlers append to pendingDestroy_ while
        // it is walked; what they add forms the next batch.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : batch) {
            Object* o = ref.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyImmediate(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyImmediate(*c);
        }
    }
}

// --- destruction -------------------------------------------------------------------------------

namespace {

// Lists a parent before its children, the order in which the callbacks of DestroyImmediate then
// run.
void MarkTreeDestroyed(GameObject& go, std::vector<GameObject*>& order) {
    order.push_back(&go);
    for (const auto& child : go.children()) MarkTreeDestroyed(*child, order);
}

}  // namespace

void Destroy(GameObject& object) {
    // Asked of itself, not of a parent: a child later moved out of a dying tree still goes.
    if (object.destroyed_ || object.destroyRequested_) return;
    Engine::Current().DestroyLater(object);
    // Set after queueing: Current() throws when no engine runs, and the object must not then be
    // left marked as requested.
    object.destroyRequested_ = true;
}

void Destroy(Component& component) {
    if (!component.IsAlive()) return;
    Engine::Current().DestroyLater(component);
}

void DestroyImmediate(GameObject& object) {
    if (object.destroyed_) return;
    std::vector<GameObject*> tree;
    MarkTreeDestroyed(object, tree);
    // The whole tree is marked before any callback runs, so a callback that destroys an object of
    // this tree again returns at once instead of starting a second pass.
    for (GameObject* go : tree) go->destroyed_ = true;
    // Deactivation: OnDisable on every live component, parents first. Index loops are safe
    // here: nothing leaves a dying object's lists until the object is freed (see below).
    for (GameObject* go : tree) {
        if (!go->activeInHierarchy_) continue;
        // Cleared before SyncLive, which compares this state with live_ and so delivers OnDisable.
        // The components' own destroyed_ must still be false here, or SyncLive would return early.
        go->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < go->components_.size(); ++i) go->components_[i]->SyncLive();
    }
    Engine* engine = Engine::TryCurrent();
    for (GameObject* go : tree) {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (c.destroyed_) continue;
            c.destroyed_ = true;
            // SyncLive registers a component just before its Awake, so one that never woke has
            // neither an OnDestroy due nor a slot to clear.
            if (c.awoken_) {
                try {
                    c.OnDestroy();
                } catch (const std::exception& e) {
                    Log::Exception(e);
                }
                if (engine) engine->Unregister(c);
            }
        }
    }
    // Waits until the OnDestroy calls of the whole tree are done, so those handlers do not find
    // the tree's objects already marked dead.
    for (GameObject* go : tree) {
        go->MarkDead();
        for (auto& c : go->components_) c->MarkDead();
    }
    if (object.parent_ || object.scene_) {
        // Detach hands over ownership from the parent or scene, and the reset frees the whole
        // tree; `object` must not be used after it.
        std::unique_ptr<GameObject> dying = object.Detach();
        dying.reset();
    }
    // A detached root (a prototype, a builder's tree) is freed by whoever owns it.
}

void DestroyImmediate(Component& component) {
    if (component.destroyed_) return;
    GameObject& owner = component.gameObject();
    // The Transform is refused before anything changes, so the object stays intact.
    if (&component == &owner.transform()) {
        Log::Error("Cannot destroy the Transform of '" + owner.name() +
                   "'; destroy the object instead");
        return;
    }
    // Set first, so that a nested destroy returns at once. SyncLive does nothing from here on,
    // which is why live_ is cleared and OnDisable called by hand.
    component.destroyed_ = true;
    if (component.live_) {
        component.live_ = false;
        try {
            component.OnDisable();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    if (component.awoken_) {
        try {
            component.OnDestroy();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        if (Engine* engine = Engine::TryCurrent()) engine->Unregister(component);
    }
    component.MarkDead();
    // On an object that is being destroyed (from one of its callbacks) the component stays
    // in the list, dead, until the object is freed: the object's destruction is walking that
    // list by index and must not skip a sibling.
    if (owner.destroyed_) return;
    // Erasing drops the owner's pointer to the component, so the reference must not be used
    // afterwards.
    auto& list = owner.components_;
    std::erase_if(list, [&](const auto& p) { return p.get() == &component; });
}

void DontDestroyOnLoad(GameObject& object) {
    if (object.parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + object.name() + "'");
        return;
    }
    Scene& persistent = Engine::Current().scenes().dontDestroyOnLoadScene();
    // Already there: returning early keeps its place among the roots instead of moving it to the
    // end.
    if (object.scene() == &persistent) return;
    std::unique_ptr<GameObject> self = object.Detach();
    // The object has left its old place by now and is appended as the last root.
    persistent.AdoptRoot(std::move(self), persistent.rootCount());
}

}  // namespace Eng
