// TweenManager: the per-engine store of tweens and their frame update.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Eng {

class Engine;

namespace Detail {

enum class TweenKind : std::uint8_t { Value, Sequence, Call };
enum class TweenValueKind : std::uint8_t { Float, Vec2, Vec3, Color, Quat };

struct SequenceItem {
    double at = 0.0;
    double length = 0.0;
    std::uint32_t child = UINT32_MAX;  // UINT32_MAX: a callback
    std::function<void()> callback;
};

template <class V>
using TweenGetter = std::function<V()>;
// What the public To() overloads take: a float by value, the others by reference.
template <class V>
using TweenSetter = std::function<void(std::conditional_t<std::is_same_v<V, float>, float,
                                                          const V&>)>;
using AnyGetter = std::variant<std::monostate, TweenGetter<float>, TweenGetter<Vec2>,
                               TweenGetter<Vec3>, TweenGetter<Color>, TweenGetter<Quat>>;
using AnySetter = std::variant<std::monostate, TweenSetter<float>, TweenSetter<Vec2>,
                               TweenSetter<Vec3>, TweenSetter<Color>, TweenSetter<Quat>>;

// Which callbacks a record has, so that an update need not look at the functions.
enum TweenCallbackBit : std::uint8_t {
    kOnStart = 1,
    kOnUpdate = 2,
    kOnStepComplete = 4,
    kOnComplete = 8,
    kOnKill = 16,
};

// One tween. NOTE: ordered by use: what every frame's update reads comes first and fits in
// three cache lines (state, timing, the two end values, the setter, the target); the rest is
// read when a tween starts, ends or is built. With 10,000 tweens this halves the update.
// Values of every type travel as a Vec4 (a Quat as x, y, z, w).
struct TweenRecord {
    // --- read every update
    std::uint32_t generation = 1;
    bool inUse = false;
    bool killed = false;  // freed at the end of the current update
    TweenKind kind = TweenKind::Value;
    TweenValueKind valueKind = TweenValueKind::Float;
    bool started = false;
    bool completed = false;
    bool paused = false;
    bool autoKill = true;
    bool isChild = false;
    bool hasTarget = false;
    bool sequenceRendered = false;
    std::uint8_t callbacks = 0;  // TweenCallbackBit
    TweenTime time = TweenTime::Scaled;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    EaseParameters easeParameters;
    double duration = 0.0;
    double delay = 0.0;
    double delayElapsed = 0.0;
    double position = 0.0;
    Vec4 start{0.0f};
    Vec4 end{0.0f};
    AnySetter set;
    Ref<Object> target;
    // --- read when starting, ending, building
    bool relative = false;
    bool hasFrom = false;
    Vec4 from{0.0f};
    AnyGetter get;
    const Object* targetKey = nullptr;
    const Object* ownerKey = nullptr;  // the target's GameObject, for kills by object
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::vector<SequenceItem> items;
    double lastAppendAt = 0.0;
    std::uint32_t parent = UINT32_MAX;
};

}  // namespace Detail

// One per engine (made on first use), updated in the Update hooks at order 400, after frame
// routines and the main-thread queue. Main thread only.
class TweenManager {
public:
    static constexpr int kHookOrder = 400;

    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Current();
    static TweenManager* TryCurrent();

    Tween Create(Detail::TweenKind kind);
    // The live record of a handle, or null.
    Detail::TweenRecord* Find(Tween tween);
    Detail::TweenRecord& record(std::uint32_t slot) { return records_[slot]; }

    // Control (see Tween).
    void Kill(std::uint32_t slot, bool complete);
    void Complete(std::uint32_t slot);
    void Rewind(std::uint32_t slot, bool andPlay);
    void Goto(std::uint32_t slot, double position, bool andPlay);
    void AddToSequence(std::uint32_t sequence, double at, Tween child, bool join);
    void AddCallback(std::uint32_t sequence, double at, std::function<void()> callback);
    // Sets one of a record's callbacks. NOTE: the function it replaces may be the one running
    // right now (a callback that replaces or clears itself); it is kept until no callback runs.
    void ReplaceCallback(std::function<void()>& slot, std::function<void()> callback);

    int KillTarget(const Object& target, bool complete);
    int CompleteTarget(const Object& target);
    bool IsTweening(const Object& target);
    int KillAll(bool complete);
    int activeCount() const;

    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

    // The per-frame update.
    void Update();
    // Frees every tween silently and refuses new ones.
    void Shutdown();

private:
    struct RootEntry {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    // Keeps freeing for later while callbacks may be running.
    struct Busy {
        explicit Busy(TweenManager& m) : manager(m) { ++manager.busy_; }
        ~Busy() {
            if (--manager.busy_ == 0) manager.FlushReleases();
        }
        TweenManager& manager;
    };

    bool Alive(std::uint32_t slot, std::uint32_t generation) const {
        if (slot >= records_.size()) return false;
        const Detail::TweenRecord& r = records_[slot];
        return r.inUse && !r.killed && r.generation == generation;
    }
    void Advance(std::uint32_t slot, double delta);
    // Moves a tween to a position of its timeline, applying values and running callbacks.
    // False when the tween was killed on the way.
    bool MoveTo(std::uint32_t slot, double position);
    void Start(std::uint32_t slot);
    void ApplyValue(Detail::TweenRecord& record);
    bool RenderSequence(std::uint32_t slot, double from, double to);
    bool RenderSequenceSpan(std::uint32_t slot, double from, double to);
    void RewindRecord(std::uint32_t slot);
    bool Invoke(std::uint32_t slot, std::uint8_t bit,
                std::function<void()> Detail::TweenRecord::*callback);
    bool Matches(const Detail::TweenRecord& record, const Object& target) const;
    void Free(std::uint32_t slot, bool silent);
    void Release(std::uint32_t slot);
    void FlushReleases();

    Engine& engine_;
    std::deque<Detail::TweenRecord> records_;  // a deque: records stay put as it grows
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> pendingRelease_;
    std::vector<std::function<void()>> retiredCallbacks_;  // replaced while callbacks ran
    std::vector<RootEntry> roots_;  // in creation order
    int busy_ = 0;
    bool shutDown_ = false;
    Ease defaultEase_ = Ease::OutQuad;
    std::uint64_t hook_ = 0;
};

}  // namespace Eng
