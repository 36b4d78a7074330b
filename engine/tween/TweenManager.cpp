// The tween store, timelines, sequences and the frame update.
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/async/EngineLocal.h"
#include "engine/async/UncaughtErrors.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Eng {

using Detail::SequenceItem;
using Detail::TweenKind;
using Detail::TweenRecord;
using Detail::TweenValueKind;

namespace {

// NOTE: frame lengths summed in floating point fall a hair short of round numbers (60 frames
// of 1/60 s); without the tolerance a 1 s tween would end one frame late.
constexpr double kTolerance = 1e-9;
constexpr double kEndless = std::numeric_limits<double>::infinity();

// A loops value of 0 counts as one loop, and a negative one means endless. An endless tween of
// zero duration gets a total of 0 instead of infinity, so MoveTo can still complete it.
double Total(const TweenRecord& r) {
    if (r.loops < 0) return r.duration > 0.0 ? kEndless : 0.0;
    return r.duration * std::max(1, r.loops);
}

// A timeline position split into a zero-based loop number and a place inside that loop. On a
// backwards yoyo loop, local falls while the position rises.
struct LoopPoint {
    std::int64_t loop;
    double local;  // seconds into the loop, in the direction it plays
};

// With a 2 s yoyo tween of three loops, position 3.5 falls in loop 1 at 1.5 s; that loop runs
// backwards, so local becomes 0.5.
LoopPoint PointAt(const TweenRecord& r, double position) {
    const double d = r.duration;
    if (d <= 0.0) return {0, 0.0};
    std::int64_t loop;
    double local;
    // The end belongs to the last loop at its full length, not to the start of a loop that does
    // not exist. A two-loop yoyo therefore finishes on its start value.
    if (position >= Total(r)) {
        loop = std::max(1, r.loops) - 1;
        local = d;
    } else {
        // Positions are never negative: truncation is the floor, without a library call.
        loop = static_cast<std::int64_t>(position / d);
        local = position - static_cast<double>(loop) * d;
    }
    const bool backwards = r.loopType == LoopType::Yoyo && loop % 2 == 1;
    return {loop, backwards ? d - local : local};
}

// MoveTo subtracts two of these counts to learn how many step callbacks a move owes. With three
// loops of 2 s, position 3 gives 1 and position 6 gives 3.
std::int64_t LoopsDone(const TweenRecord& r, double position) {
    if (r.duration <= 0.0) return position >= Total(r) ? 1 : 0;
    if (position >= Total(r)) return std::max(1, r.loops);
    return static_cast<std::int64_t>(std::floor(position / r.duration));
}

// Takes and returns quaternions packed as x, y, z, w, while the Quat constructor wants w first;
// keep the reordering at both ends.
Vec4 Slerp(const Vec4& a4, const Vec4& b4, float t) {
    Quat a(a4.w, a4.x, a4.y, a4.z);
    Quat b(b4.w, b4.x, b4.y, b4.z);
    float cosine = glm::dot(a, b);
    if (cosine < 0.0f) {  // the shorter arc
        // A quaternion and its negation are the same rotation, so flipping one input changes the
        // path taken but not the orientation reached.
        b = -b;
        cosine = -cosine;
    }
    Quat q;
    // For nearly equal rotations sin(angle) approaches zero and the weights below would divide by
    // it; a normalized linear blend is close enough there.
    if (cosine > 0.9995f) {
        q = glm::normalize(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t,
                                a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
    } else {
        // Also valid outside [0, 1], for curves that overshoot.
        const float angle = std::acos(cosine);
        const float s = std::sin(angle);
        const float wa = std::sin((1.0f - t) * angle) / s;
        const float wb = std::sin(t * angle) / s;
        q = glm::normalize(Quat(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb,
                                a.z * wa + b.z * wb));
    }
    return {q.x, q.y, q.z, q.w};
}

// Packs a value of whichever type the getter returns into a Vec4, padding with zeros. An empty
// getter yields zeros, a default Color or the identity rotation instead of throwing.
Vec4 Read(const Detail::AnyGetter& get) {
    struct Visitor {
        Vec4 operator()(std::monostate) const { return Vec4(0.0f); }
        Vec4 operator()(const Detail::TweenGetter<float>& g) const {
            return {g ? g() : 0.0f, 0.0f, 0.0f, 0.0f};
        }
        Vec4 operator()(const Detail::TweenGetter<Vec2>& g) const {
            const Vec2 v = g ? g() : Vec2(0.0f);
            return {v.x, v.y, 0.0f, 0.0f};
        }
        Vec4 operator()(const Detail::TweenGetter<Vec3>& g) const {
            return Vec4(g ? g() : Vec3(0.0f), 0.0f);
        }
        Vec4 operator()(const Detail::TweenGetter<Color>& g) const {
            const Color c = g ? g() : Color();
            return {c.r, c.g, c.b, c.a};
        }
        Vec4 operator()(const Detail::TweenGetter<Quat>& g) const {
            const Quat q = g ? g() : kQuatIdentity;
            return {q.x, q.y, q.z, q.w};
        }
    };
    return std::visit(Visitor{}, get);
}

// The case numbers are positions in the AnySetter variant, so reordering its alternatives means
// changing them here too. Index 0 (no setter) and empty functions write nothing.
void Write(const Detail::AnySetter& set, const Vec4& v) {
    switch (set.index()) {
        case 1:
            if (auto& f = *std::get_if<1>(&set)) f(v.x);
            break;
        case 2:
            if (auto& f = *std::get_if<2>(&set)) f(Vec2(v.x, v.y));
            break;
        case 3:
            if (auto& f = *std::get_if<3>(&set)) f(Vec3(v));
            break;
        case 4:
            if (auto& f = *std::get_if<4>(&set)) f(Color(v.x, v.y, v.z, v.w));
            break;
        case 5:
            if (auto& f = *std::get_if<5>(&set)) f(Quat(v.w, v.x, v.y, v.z));
            break;
        default:
            break;
    }
}

// Turns a relative end value into an absolute one. Rotations combine by multiplication, with the
// offset on the right, so it is applied in the start rotation's own frame.
Vec4 Combine(TweenValueKind kind, const Vec4& start, const Vec4& offset) {
    if (kind != TweenValueKind::Quat) return start + offset;
    const Quat a(start.w, start.x, start.y, start.z);
    const Quat b(offset.w, offset.x, offset.y, offset.z);
    const Quat q = a * b;
    return {q.x, q.y, q.z, q.w};
}

}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(EnginePhase::Update, kHookOrder, [this] { Update(); }).id;
}

TweenManager::~TweenManager() { Shutdown(); }

TweenManager& TweenManager::Current() { return EngineLocal<TweenManager>::Get(); }
TweenManager* TweenManager::TryCurrent() { return EngineLocal<TweenManager>::TryGet(); }

// Reuses the most recently freed slot before growing the store. The handle carries the slot's
// current generation, which is how handles to an earlier tween in the same slot are told apart.
Tween TweenManager::Create(TweenKind kind) {
    if (shutDown_) return {};
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    TweenRecord& r = records_[slot];
    r.inUse = true;
    r.kind = kind;
    r.ease = kind == TweenKind::Sequence ? Ease::Linear : defaultEase_;
    roots_.push_back({slot, r.generation});
    return Tween(slot, r.generation);
}

TweenRecord* TweenManager::Find(Tween tween) {
    return Alive(tween.slot(), tween.generation()) ? &records_[tween.slot()] : nullptr;
}

// Runs one callback if its bit is set and returns false if the tween is no longer alive
// afterwards, in which case the caller must stop using it. An exception is reported and otherwise
// treated like a normal return.
bool TweenManager::Invoke(std::uint32_t slot, std::uint8_t bit,
                          std::function<void()> TweenRecord::*callback) {
    TweenRecord& r = records_[slot];
    if ((r.callbacks & bit) == 0) return true;
    // Copied before the call: when Busy ends, the record may be released and its generation
    // raised, so the comparison needs the old number.
    const std::uint32_t generation = r.generation;
    if (r.*callback) {
        // NOTE: the function is called in place (no copy per frame); freeing a record and
        // replacing a callback are deferred while callbacks run, so it cannot be destroyed
        // under itself.
        Busy busy(*this);
        try {
            (r.*callback)();
        } catch (...) {
            UncaughtErrors::Report(std::current_exception());
        }
    }
    return Alive(slot, generation);
}

// Runs on the first move, not at creation, so the start value is the one the target has once any
// delay is over.
void TweenManager::Start(std::uint32_t slot) {
    TweenRecord& r = records_[slot];
    r.started = true;
    if (r.kind == TweenKind::Value) {
        if (r.hasFrom)
            r.start = r.from;
        else if (!r.hasTarget || r.target.IsAlive())
            r.start = Read(r.get);
        // For a relative tween, end holds an offset until here. RewindRecord leaves started set,
        // so the offset is not added a second time on replay.
        if (r.relative) r.end = Combine(r.valueKind, r.start, r.end);
    }
    Invoke(slot, Detail::kOnStart, &TweenRecord::onStart);
}

void TweenManager::ApplyValue(TweenRecord& r) {
    if (r.kind != TweenKind::Value || r.set.index() == 0) return;
    if (r.hasTarget && !r.target.IsAlive()) return;
    // A zero-length tween has no fraction to compute and goes straight to its end value. On a
    // backwards loop the fraction falls from 1 to 0, so the easing curve is retraced in reverse.
    const double t = r.duration > 0.0 ? PointAt(r, r.position).local / r.duration : 1.0;
    const float eased = Evaluate(r.ease, static_cast<float>(t), r.easeParameters);
    const Vec4 v = r.valueKind == TweenValueKind::Quat ? Slerp(r.start, r.end, eased)
                                                       : r.start + (r.end - r.start) * eased;
    Write(r.set, v);
}

void TweenManager::Advance(std::uint32_t slot, double delta) {
    TweenRecord& r = records_[slot];
    if (r.delayElapsed < r.delay) {
        r.delayElapsed += delta;
        if (r.delayElapsed + kTolerance < r.delay) return;
        delta = std::max(0.0, r.delayElapsed - r.delay);
        r.delayElapsed = r.delay;
    }
    MoveTo(slot, r.position + delta);
}

bool TweenManager::MoveTo(std::uint32_t slot, double position) {
    // This reference stays usable across callbacks because Update, Complete and Goto hold a Busy
    // while they move a tween, which postpones releasing records.
    TweenRecord& r = records_[slot];
    const std::uint32_t generation = r.generation;
    // A sequence item whose target died is skipped, untouched; the sequence goes on.
    if (r.hasTarget && !r.target.IsAlive()) return true;
    if (!r.started) {
        Start(slot);
        if (!Alive(slot, generation)) return false;
    }
    const double total = Total(r);
    const double old = r.position;
    position = std::clamp(position, 0.0, total);
    // Snapping to the exact total lets the completion test below use a plain comparison. Infinity
    // is excluded since an endless tween has no end to snap to.
    if (total != kEndless && position > total - kTolerance) position = total;
    r.position = position;

    if (r.kind == TweenKind::Value) {
        ApplyValue(r);
    } else if (r.kind == TweenKind::Sequence) {
        if (!RenderSequence(slot, old, position)) return false;
    }

    // The values are applied before any callback runs, so callbacks see the new state. With 1 s
    // loops, a move from 0.9 to 3.2 owes three steps; a move backwards gives a negative count and
    // owes none.
    const std::int64_t steps =
        (r.callbacks & Detail::kOnStepComplete) ? LoopsDone(r, position) - LoopsDone(r, old) : 0;
    for (std::int64_t i = 0; i < steps; ++i)
        if (!Invoke(slot, Detail::kOnStepComplete, &TweenRecord::onStepComplete)) return false;
    if (!Invoke(slot, Detail::kOnUpdate, &TweenRecord::onUpdate)) return false;

    if (position >= total && !r.completed) {
        r.completed = true;
        if (!Invoke(slot, Detail::kOnComplete, &TweenRecord::onComplete)) return false;
        // Children are left in place when they complete, since their sequence may rewind and
        // replay them; Free on the sequence frees them along with it.
        if (r.autoKill && !r.isChild) {
            Free(slot, false);
            return false;
        }
    }
    return true;
}

// Splits a move into spans that each stay within one loop, with local times as ends. On an odd
// yoyo loop the local time falls, so a forward move from 2.5 to 3.5 with 2 s loops becomes a span
// from 1.5 down to 0.5.
bool TweenManager::RenderSequence(std::uint32_t slot, double from, double to) {
    TweenRecord& r = records_[slot];
    const double d = r.duration;
    // The first render starts before zero so that callbacks placed at zero fire.
    const bool first = !r.sequenceRendered;
    r.sequenceRendered = true;
    // A sequence of zero length has a single moment to play, so it is rendered once and later
    // moves do nothing until a rewind clears sequenceRendered.
    if (d <= 0.0) return first ? RenderSequenceSpan(slot, -1.0, 0.0) : true;

    const LoopPoint a = PointAt(r, from);
    const LoopPoint b = PointAt(r, to);
    const double fromLocal = first ? -1.0 : a.local;
    if (a.loop == b.loop) return RenderSequenceSpan(slot, fromLocal, b.local);

    if (to < from) {
        // Backwards over loop boundaries (Goto): restore the start, then play up to the point.
        for (auto it = r.items.rbegin(); it != r.items.rend(); ++it)
            if (it->child != UINT32_MAX && records_[it->child].started) RewindRecord(it->child);
        return RenderSequenceSpan(slot, 0.0, b.local);
    }

    const bool yoyo = r.loopType == LoopType::Yoyo;
    auto loopEnd = [&](std::int64_t loop) { return yoyo && loop % 2 == 1 ? 0.0 : d; };
    // Finishes the loop the move began in before entering later ones. Going from loop 2 to loop 9
    // plays the rest of loop 2, then loops 8 and 9.
    if (!RenderSequenceSpan(slot, fromLocal, loopEnd(a.loop))) return false;
    // A frame that spans many loops of a short sequence plays only the last two of them.
    for (std::int64_t loop = std::max(a.loop + 1, b.loop - 1); loop <= b.loop; ++loop) {
        double start = yoyo && loop % 2 == 1 ? d : 0.0;
        if (!yoyo) {
            // Rewinding from the last item to the first means that, where several items drive the
            // same value, the earliest item's start value is written last and wins.
            for (auto it = r.items.rbegin(); it != r.items.rend(); ++it)
                if (it->child != UINT32_MAX && records_[it->child].started)
                    RewindRecord(it->child);
            // As on the first render, starting below zero makes callbacks placed at zero fire
            // again in each restarted loop that is played.
            start = -1.0;
        }
        const double end = loop == b.loop ? b.local : loopEnd(loop);
        if (!RenderSequenceSpan(slot, start, end)) return false;
    }
    return true;
}

// Plays the items between two local times, in list order going forwards and in reverse going
// backwards. A callback fires when its time is past the near end and up to it: forwards from 0 to
// 0.5 and then 0.5 to 1, one at 0.5 fires in the first span alone.
bool TweenManager::RenderSequenceSpan(std::uint32_t slot, double from, double to) {
    TweenRecord& r = records_[slot];
    const std::uint32_t generation = r.generation;
    // The items do not change once the sequence started; indexes stay valid.
    const std::size_t count = r.items.size();
    // A callback may kill the sequence: false means stop at once.
    const auto call = [&](const SequenceItem& item) {
        try {
            item.callback();
        } catch (...) {
            UncaughtErrors::Report(std::current_exception());
        }
        return Alive(slot, generation);
    };
    if (to >= from) {
        for (std::size_t i = 0; i < count; ++i) {
            const SequenceItem& item = r.items[i];
            if (item.child == UINT32_MAX) {
                if (from < item.at && item.at <= to && item.callback && !call(item)) return false;
                continue;
            }
            if (to < item.at) continue;  // not reached: it reads its start value when it is
            const double childPosition = std::min(to - item.at, item.length);
            const TweenRecord& child = records_[item.child];
            // A child already at the wanted place is not moved again, so its update callback does
            // not repeat. At its end it must also be completed: a rewound zero-length child is
            // already at its end position but still has to complete.
            const bool settled = child.started && child.position == childPosition &&
                                 (childPosition < item.length || child.completed);
            if (settled) continue;
            MoveTo(item.child, childPosition);
            if (!Alive(slot, generation)) return false;
        }
    } else {
        for (std::size_t i = count; i-- > 0;) {
            const SequenceItem& item = r.items[i];
            if (item.child == UINT32_MAX) {
                if (to < item.at && item.at <= from && item.callback && !call(item)) return false;
                continue;
            }
            const TweenRecord& child = records_[item.child];
            // A child that never started has not read its start value, so there is nothing to
            // restore.
            if (!child.started) continue;
            // Times before the item clamp to its start: for an item at 1, moving back to 0.5 gives
            // -0.5, which becomes 0.
            const double childPosition = std::clamp(to - item.at, 0.0, item.length);
            if (child.position == childPosition) continue;
            MoveTo(item.child, childPosition);
            if (!Alive(slot, generation)) return false;
        }
    }
    return true;
}

// Puts a tween back to its beginning without running its callbacks, though setters do run. The
// start value is written just for started tweens, as the others have not captured one.
void TweenManager::RewindRecord(std::uint32_t slot) {
    TweenRecord& r = records_[slot];
    r.position = 0.0;
    r.delayElapsed = 0.0;
    r.completed = false;
    if (r.kind == TweenKind::Value && r.started) ApplyValue(r);
    if (r.kind == TweenKind::Sequence) {
        for (auto it = r.items.rbegin(); it != r.items.rend(); ++it)
            if (it->child != UINT32_MAX && records_[it->child].started) RewindRecord(it->child);
        // Makes the next render count as the first, so callbacks at time zero fire again.
        r.sequenceRendered = false;
    }
}

// Completing may already free the tween through autoKill, with onKill included, hence the check
// before freeing it here.
void TweenManager::Kill(std::uint32_t slot, bool complete) {
    Busy busy(*this);
    const std::uint32_t generation = records_[slot].generation;
    if (complete) {
        Complete(slot);
        if (!Alive(slot, generation)) return;
    }
    Free(slot, false);
}

// Skips any remaining delay and moves to the end, running the callbacks on the way. A tween that
// has already completed is left alone.
void TweenManager::Complete(std::uint32_t slot) {
    Busy busy(*this);
    TweenRecord& r = records_[slot];
    if (r.completed) return;
    r.delayElapsed = r.delay;
    // Endless loops end with the loop that is playing.
    if (Total(r) == kEndless)
        r.loops = static_cast<int>(std::floor(r.position / r.duration)) + 1;
    // The total is computed again because loops may just have become finite: at position 2.5 with
    // 1 s loops, loops becomes 3 and the move ends at 3.
    MoveTo(slot, Total(r));
}

void TweenManager::Rewind(std::uint32_t slot, bool andPlay) {
    Busy busy(*this);
    RewindRecord(slot);
    records_[slot].paused = !andPlay;
}

void TweenManager::Goto(std::uint32_t slot, double position, bool andPlay) {
    Busy busy(*this);
    TweenRecord& r = records_[slot];
    const std::uint32_t generation = r.generation;
    r.delayElapsed = r.delay;
    // MoveTo notices kills made by callbacks; the extra check also catches a setter that killed
    // the tween when no callback was set.
    if (MoveTo(slot, position) && Alive(slot, generation)) r.paused = !andPlay;
}

// A negative time appends at the current end, and join starts together with the last appended
// tween and ignores the time. Inserting at an explicit time does not change what a later join
// lines up with.
void TweenManager::AddToSequence(std::uint32_t sequence, double at, Tween child, bool join) {
    TweenRecord& seq = records_[sequence];
    if (seq.kind != TweenKind::Sequence)
        throw std::logic_error("Only a sequence takes other tweens");
    if (seq.started) throw std::logic_error("A sequence cannot change once it has started");
    TweenRecord* item = Find(child);
    if (!item) {
        Log::Warning("A tween that already ended was not added to the sequence");
        return;
    }
    if (child.slot() == sequence) throw std::logic_error("A sequence cannot hold itself");
    if (item->isChild) throw std::logic_error("The tween belongs to a sequence already");
    if (item->started) throw std::logic_error("A tween that has started cannot join a sequence");
    // An endless child would have infinite length and stretch the sequence's duration to infinity
    // with it.
    if (item->loops < 0) {
        Log::Warning("An endless tween plays once inside a sequence");
        item->loops = 1;
    }
    // From here on the sequence drives this tween; Update and the bulk operations skip it. Its
    // entry in roots_ stays until the next Update prunes it.
    item->isChild = true;
    item->parent = sequence;
    double start = at;
    if (join) {
        start = seq.lastAppendAt;
    } else if (at < 0.0) {  // append
        start = seq.duration;
        seq.lastAppendAt = start;
    }
    SequenceItem entry;
    // The child's delay becomes part of its place in the sequence. Appending to a 2 s sequence a
    // tween with delay 0.5 and two 1 s loops gives start 2.5 and length 2, so the sequence grows
    // to 4.5. The length is fixed now.
    entry.at = start + item->delay;
    entry.length = Total(*item);
    entry.child = child.slot();
    item->delay = 0.0;
    item->delayElapsed = 0.0;
    seq.duration = std::max(seq.duration, entry.at + entry.length);
    // Items stay sorted by start time, and those with equal times keep the order in which they
    // were added.
    auto where = std::upper_bound(seq.items.begin(), seq.items.end(), entry.at,
                                  [](double t, const SequenceItem& e) { return t < e.at; });
    seq.items.insert(where, std::move(entry));
}

void TweenManager::AddCallback(std::uint32_t sequence, double at, std::function<void()> callback) {
    TweenRecord& seq = records_[sequence];
    if (seq.kind != TweenKind::Sequence)
        throw std::logic_error("Only a sequence takes callbacks at times");
    if (seq.started) throw std::logic_error("A sequence cannot change once it has started");
    SequenceItem entry;
    entry.at = at < 0.0 ? seq.duration : at;
    entry.callback = std::move(callback);
    // A callback placed after the current end extends the sequence so that playback reaches it.
    seq.duration = std::max(seq.duration, entry.at);
    auto where = std::upper_bound(seq.items.begin(), seq.items.end(), entry.at,
                                  [](double t, const SequenceItem& e) { return t < e.at; });
    seq.items.insert(where, std::move(entry));
}

// Compares addresses without dereferencing them, so it also works while the target is being
// destroyed. A sequence matches if a child at any depth does, so an operation on one target
// affects the whole sequence.
bool TweenManager::Matches(const TweenRecord& r, const Object& target) const {
    if (r.hasTarget && (r.targetKey == &target || r.ownerKey == &target)) return true;
    if (r.kind == TweenKind::Sequence)
        for (const auto& item : r.items)
            if (item.child != UINT32_MAX && Matches(records_[item.child], target)) return true;
    return false;
}

// Returns the number of top-level tweens killed; a sequence counts once, however many of its
// children match.
int TweenManager::KillTarget(const Object& target, bool complete) {
    Busy busy(*this);
    int count = 0;
    const std::size_t size = roots_.size();
    for (std::size_t i = 0; i < size; ++i) {
        // Copied, because a callback may create a tween and make roots_ reallocate. Tweens added
        // that way lie past the saved size and are not visited.
        const RootEntry entry = roots_[i];
        if (!Alive(entry.slot, entry.generation)) continue;
        const TweenRecord& r = records_[entry.slot];
        if (r.isChild || !Matches(r, target)) continue;
        ++count;
        if (!target.IsAlive())
            Free(entry.slot, true);  // called while it is destroyed: nothing may touch it
        else
            Kill(entry.slot, complete);
    }
    return count;
}

int TweenManager::CompleteTarget(const Object& target) {
    Busy busy(*this);
    int count = 0;
    const std::size_t size = roots_.size();
    for (std::size_t i = 0; i < size; ++i) {
        const RootEntry entry = roots_[i];
        if (!Alive(entry.slot, entry.generation)) continue;
        const TweenRecord& r = records_[entry.slot];
        if (r.isChild || r.completed || !Matches(r, target)) continue;
        ++count;
        Complete(entry.slot);
    }
    return count;
}

// Paused tweens and those still in their delay count as tweening; completed ones kept alive do
// not.
bool TweenManager::IsTweening(const Object& target) {
    for (const RootEntry& entry : roots_) {
        if (!Alive(entry.slot, entry.generation)) continue;
        const TweenRecord& r = records_[entry.slot];
        if (!r.isChild && !r.completed && Matches(r, target)) return true;
    }
    return false;
}

int TweenManager::KillAll(bool complete) {
    Busy busy(*this);
    int count = 0;
    const std::size_t size = roots_.size();
    for (std::size_t i = 0; i < size; ++i) {
        const RootEntry entry = roots_[i];
        if (!Alive(entry.slot, entry.generation) || records_[entry.slot].isChild) continue;
        ++count;
        Kill(entry.slot, complete);
    }
    return count;
}

// Includes paused tweens and completed ones kept without autoKill. Dead entries can linger in
// roots_ until the next Update, hence the check.
int TweenManager::activeCount() const {
    int count = 0;
    for (const RootEntry& entry : roots_)
        if (Alive(entry.slot, entry.generation) && !records_[entry.slot].isChild) ++count;
    return count;
}

void TweenManager::Update() {
    if (shutDown_) return;
    Busy busy(*this);
    const double scaled = engine_.timeState().deltaTime;
    const double real = engine_.timeState().unscaledDeltaTime;
    // Tweens made during the update start at the next one.
    const std::size_t size = roots_.size();
    for (std::size_t i = 0; i < size; ++i) {
        const RootEntry entry = roots_[i];
        if (!Alive(entry.slot, entry.generation)) continue;
        TweenRecord& r = records_[entry.slot];
        if (r.isChild) continue;
        // A tween whose own target died is freed without callbacks. A sequence is not freed
        // because a child's target died; MoveTo skips that child.
        if (r.hasTarget && !r.target.IsAlive()) {
            Free(entry.slot, true);
            continue;
        }
        if (r.paused || r.completed) continue;
        Advance(entry.slot, r.time == TweenTime::Real ? real : scaled);
    }
    // Pruned after the loop, since removing entries earlier would shift the indexes it walks. The
    // remaining entries keep their creation order.
    std::erase_if(roots_, [&](const RootEntry& e) {
        return !Alive(e.slot, e.generation) || records_[e.slot].isChild;
    });
}

// Marks the tween dead at once, so handles stop resolving, but queues its storage for release
// until no Busy is left.
void TweenManager::Free(std::uint32_t slot, bool silent) {
    TweenRecord& r = records_[slot];
    if (!r.inUse || r.killed) return;
    Busy busy(*this);
    // Set before onKill runs, so a callback that kills the same tween again returns at the check
    // above instead of recursing.
    r.killed = true;
    if (!silent && (r.callbacks & Detail::kOnKill) && r.onKill) {
        try {
            r.onKill();
        } catch (...) {
            UncaughtErrors::Report(std::current_exception());
        }
    }
    for (const auto& item : records_[slot].items)
        if (item.child != UINT32_MAX) Free(item.child, true);
    pendingRelease_.push_back(slot);
}

// Resets the slot and raises its generation before the old contents are destroyed, so a capture's
// destructor that creates a tween can already take this slot.
void TweenManager::Release(std::uint32_t slot) {
    TweenRecord& r = records_[slot];
    TweenRecord old = std::move(r);
    r = TweenRecord{};
    r.generation = old.generation + 1;
    // When the counter wraps after 4294967295 it continues at 1, so no record carries generation
    // 0.
    if (r.generation == 0) r.generation = 1;
    free_.push_back(slot);
    // `old` goes here: its functions' captures may call back into the manager.
}

void TweenManager::ReplaceCallback(std::function<void()>& slot, std::function<void()> callback) {
    if (busy_ > 0 && slot) retiredCallbacks_.push_back(std::move(slot));
    slot = std::move(callback);
}

// Repeats until both lists are empty, because destroying captures can kill more tweens or replace
// more callbacks.
void TweenManager::FlushReleases() {
    while (!pendingRelease_.empty() || !retiredCallbacks_.empty()) {
        // While this is held, nested frees only queue their slots instead of starting another
        // flush in the middle of this one.
        Busy busy(*this);
        // Taken out of the member first, so a Free triggered during the loop appends to a
        // different vector than the one being walked.
        auto slots = std::move(pendingRelease_);
        pendingRelease_.clear();
        for (auto slot : slots) Release(slot);
        // Their captures may call back into the manager: destroyed outside the vector.
        auto retired = std::move(retiredCallbacks_);
        retiredCallbacks_.clear();
        retired.clear();
    }
}

// Repeated calls do nothing, which lets the destructor call it after an explicit shutdown.
void TweenManager::Shutdown() {
    if (shutDown_) return;
    {
        // Scoped so that the queued records are released at the closing brace, unless an outer
        // Busy is still held. Children are visited too; whichever of parent or child comes first,
        // the second Free returns early.
        Busy busy(*this);
        for (std::uint32_t slot = 0; slot < records_.size(); ++slot)
            if (records_[slot].inUse) Free(slot, true);
    }
    shutDown_ = true;
    roots_.clear();
    // The hook's function captures this manager, so it has to be gone before the manager is
    // destroyed.
    engine_.RemoveHook(HookHandle{hook_});
}

}  // namespace Eng
