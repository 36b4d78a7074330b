// The frame loop: one Engine runs frames over its scenes, hooks and time.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Eng {

class Object;
class PreferenceStore;
class FileLogSink;

// Where a hook runs in a frame. One frame:
//   EarlyUpdate hooks        platform events, input devices
//   scene requests           loads and unloads asked for before this frame
//   fixed steps (0.02 s, at most maximumDeltaTime worth per frame), each:
//     component FixedUpdate, then FixedUpdate hooks (physics step, trigger events)
//   Start of new components, component Update
//   Update hooks             tickables, frame routines, next-frame jobs, main-thread queue, tweens
//   component LateUpdate
//   LateUpdate hooks         late tickables
//   destruction asked for with Destroy
//   EndOfFrame hooks         stored preferences flush
//   Render hooks             drawing
enum class EnginePhase { EarlyUpdate, FixedUpdate, Update, LateUpdate, EndOfFrame, Render };

struct HookHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct EngineOptions {
    // Virtual: every frame advances the clock by virtualFrameSeconds (tests, simulation).
    bool virtualClock = false;
    double virtualFrameSeconds = 1.0 / 60.0;
    // With virtualClock: every frame steps by the real time since the previous frame began,
    // and Run keeps to the target frame rate (a window session that is being recorded).
    bool virtualStepsInRealTime = false;
    // The persistent data folder; empty means the default ($XDG_DATA_HOME/mobrush or
    // ~/.local/share/mobrush).
    std::filesystem::path dataDir;
    // Root of the resources; empty means $MOBRUSH_ASSETS or the source tree's
    // assets/Resources.
    std::filesystem::path assetsDir;
    // Writes the log to "<dataDir>/mobrush.log" while the engine runs.
    bool logToFile = true;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float screenDpi = 160.0f;
};

// One at a time per process: `Engine::Current()` is the one constructed last and still alive.
// Main thread only, except where a member says otherwise.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();
    // True on the thread that constructed this engine, the only one that may drive it.
    // Thread-safe.
    bool IsOwnThread() const { return std::this_thread::get_id() == thread_; }

    // Runs one frame.
    void Frame();
    // Runs frames until Quit() (or `frames` frames, or a quit signal, see QuitSignals),
    // pacing to the target frame rate on the real clock.
    void Run(std::optional<std::int64_t> frames = std::nullopt);
    // Any thread.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Hooks of one phase run in ascending `order`, ties in the order they were added. A hook
    // added while its phase runs first runs at the next run of that phase; a hook removed
    // while its phase runs is not called again, not even later in that same run.
    HookHandle AddHook(EnginePhase phase, int order, std::function<void()> hook);
    void RemoveHook(HookHandle handle);

    // Runs over every root of a tree that is instantiated or of a scene that loads, after
    // the tree is built and before it is activated. The container injects components here.
    using ObjectHook = std::function<void(GameObject& root)>;
    void SetObjectHook(ObjectHook hook) { objectHook_ = std::move(hook); }
    const ObjectHook& objectHook() const { return objectHook_; }

    // Runs once when the engine is destroyed, before scenes are unloaded, in reverse order.
    void AddShutdownAction(std::function<void()> action);

    SceneManager& scenes() { return *scenes_; }
    TimeState& timeState() { return time_; }
    Clock& clock() { return *clock_; }
    // The virtual clock, or null on the real clock.
    VirtualClock* virtualClock();
    PreferenceStore& preferences() { return *preferences_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Why the data folder cannot be created or written (logged once at start), or empty when
    // it can. The engine runs either way; what it would store there is then lost.
    const std::string& dataDirProblem() const { return dataDirProblem_; }
    const std::filesystem::path& assetsDir() const { return assetsDir_; }

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool runInBackground() const { return runInBackground_; }
    void SetRunInBackground(bool value) { runInBackground_ = value; }

    // Destruction (see the free functions Destroy / DestroyImmediate).
    void DestroyLater(GameObject& object);
    void DestroyLater(Component& component);

    // Components whose Awake ran take part in the per-frame calls.
    void Register(Component& component);
    void Unregister(Component& component);
    void QueueStart(Component& component);

private:
    struct Hook {
        std::uint64_t id;
        int order;
        std::function<void()> fn;
        bool removed = false;
    };
    struct HookList {
        std::vector<Hook> hooks;
        std::vector<Hook> added;  // added while the phase ran: merged after it
        bool running = false;
    };
    static void InsertSorted(std::vector<Hook>& list, Hook hook);
    void RunHooks(EnginePhase phase);
    void RunFixedSteps();
    void RunStarts();
    template <class Fn>
    void ForEachLive(std::vector<Component*>& list, Fn fn);
    void CompactRegistry();
    void DestroyPending();

    EngineOptions options_;
    const std::thread::id thread_ = std::this_thread::get_id();
    Engine* previous_ = nullptr;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::shared_ptr<FileLogSink> fileLog_;
    std::filesystem::path dataDir_;
    std::string dataDirProblem_;
    std::filesystem::path assetsDir_;
    TimeState time_;
    double lastClock_ = 0.0;
    double fixedAccumulator_ = 0.0;
    std::atomic<bool> quitRequested_{false};
    int targetFrameRate_ = -1;
    bool runInBackground_ = true;
    std::vector<HookList> hooks_;
    std::uint64_t nextHookId_ = 1;
    ObjectHook objectHook_;
    std::vector<std::function<void()>> shutdownActions_;
    // The components of each per-frame loop; null where unregistered, compacted at the end of
    // a frame (which also drops those whose type has no work in that loop) when one was
    // registered, unregistered or found idle since the last compaction.
    enum Loop { kUpdateLoop, kFixedLoop, kLateLoop, kLoopCount };
    std::vector<Component*> loops_[kLoopCount];
    bool registryDirty_ = false;
    friend class Component;  // the base per-frame calls mark the registry dirty
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> pendingDestroy_;
};

// Destroys at the end of the current frame (OnDisable, OnDestroy, then freed). An object
// reads destroyed() from the call on, although it runs until then.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Destroys now. NOTE: never destroy the object whose callback is running right now this way;
// use Destroy.
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);
// Moves a root object into the scene that survives every scene load.
void DontDestroyOnLoad(GameObject& object);

// The default persistent data folder: $XDG_DATA_HOME/mobrush, else ~/.local/share/mobrush.
std::filesystem::path DefaultDataDir();

}  // namespace Eng
