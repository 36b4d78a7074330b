// Tween handles and the functions that make tweens.
#include "engine/tween/Tween.h"

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace Eng {

using Detail::TweenKind;
using Detail::TweenRecord;
using Detail::TweenValueKind;

namespace {

// Carries out the calls made on tween handles by looking up the record behind the handle in the
// current TweenManager. Each call looks it up afresh, and a missing manager or record turns the
// call into a no-op or a neutral answer. Simple settings are written straight into the record,
// while steps that touch sequences, playback or freeing go to the manager by slot. The factories
// in Tweens create a record and fill it in at once, with every value type packed into a Vec4
// beside a kind tag.
TweenRecord* Record(const Tween& tween) {
    TweenManager* manager = TweenManager::TryCurrent();
    return manager ? manager->Find(tween) : nullptr;
}

// A dead handle returns before the type check, so only a live tween can throw. Sequences and
// delayed calls throw as well, since they have no value to start from.
void SetFrom(const Tween& tween, TweenValueKind kind, const Vec4& value) {
    TweenRecord* r = Record(tween);
    if (!r) return;
    if (r->kind != TweenKind::Value || r->valueKind != kind)
        throw std::logic_error("The start value's type is not the tween's value type");
    r->from = value;
    r->hasFrom = true;
}

// Common end of the To overloads. kind must agree with the types behind get, set and end, because
// the Vec4 alone cannot tell a Color from a Quat. A negative duration becomes 0.
Tween MakeValue(TweenValueKind kind, Detail::AnyGetter get, Detail::AnySetter set,
                const Vec4& end, float duration) {
    TweenManager& manager = TweenManager::Current();
    Tween tween = manager.Create(TweenKind::Value);
    if (TweenRecord* r = manager.Find(tween)) {
        r->valueKind = kind;
        r->get = std::move(get);
        r->set = std::move(set);
        r->end = end;
        r->duration = std::max(0.0f, duration);
    }
    return tween;
}

// The member pointer picks which of the record's callbacks to change, and bit must be that
// callback's flag. The flag is set from the callback before it is moved away; an empty function
// clears it. The swap goes through the manager because a callback may replace itself while it
// runs, and the running function has to outlive the call.
void SetCallback(const Tween& tween, std::function<void()> TweenRecord::*member,
                 std::uint8_t bit, std::function<void()> callback) {
    TweenRecord* r = Record(tween);
    if (!r) return;
    if (callback)
        r->callbacks |= bit;
    else
        r->callbacks &= static_cast<std::uint8_t>(~bit);
    TweenManager::Current().ReplaceCallback(r->*member, std::move(callback));
}

Vec4 FromQuat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec4 FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

bool Tween::IsActive() const { return Record(*this) != nullptr; }

// Looks at neither the delay nor the start, so a tween still waiting to begin can count as
// playing.
bool Tween::IsPlaying() const {
    const TweenRecord* r = Record(*this);
    return r && !r->paused && !r->completed;
}

// True only while the completed record exists, which takes auto-kill off; once the tween is freed
// this is false again.
bool Tween::IsComplete() const {
    const TweenRecord* r = Record(*this);
    return r && r->completed;
}

Tween& Tween::SetEase(Ease ease, EaseParameters parameters) {
    if (TweenRecord* r = Record(*this)) {
        r->ease = ease;
        r->easeParameters = parameters;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenRecord* r = Record(*this)) r->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = Record(*this)) {
        // Any negative count means endless and 0 means one play: -3 becomes -1, 0 becomes 1.
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetTime(TweenTime time) {
    if (TweenRecord* r = Record(*this)) r->time = time;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenRecord* r = Record(*this)) r->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    if (TweenRecord* r = Record(*this)) {
        // The Ref tells when the target is gone, while the plain address serves as a key to match
        // it by. A component also records its GameObject, so that the tween can be found through
        // either.
        r->target = Ref<Object>(target);
        r->targetKey = &target;
        r->hasTarget = true;
        if (auto* component = dynamic_cast<Component*>(&target))
            r->ownerKey = &component->gameObject();
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenRecord* r = Record(*this)) r->relative = relative;
    return *this;
}

Tween& Tween::From(float value) {
    SetFrom(*this, TweenValueKind::Float, {value, 0.0f, 0.0f, 0.0f});
    return *this;
}
Tween& Tween::From(const Vec2& value) {
    SetFrom(*this, TweenValueKind::Vec2, {value.x, value.y, 0.0f, 0.0f});
    return *this;
}
Tween& Tween::From(const Vec3& value) {
    SetFrom(*this, TweenValueKind::Vec3, {value.x, value.y, value.z, 0.0f});
    return *this;
}
Tween& Tween::From(const Color& value) {
    SetFrom(*this, TweenValueKind::Color, FromColor(value));
    return *this;
}
Tween& Tween::From(const Quat& value) {
    SetFrom(*this, TweenValueKind::Quat, FromQuat(value));
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    SetCallback(*this, &TweenRecord::onStart, Detail::kOnStart, std::move(callback));
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    SetCallback(*this, &TweenRecord::onUpdate, Detail::kOnUpdate, std::move(callback));
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    SetCallback(*this, &TweenRecord::onStepComplete, Detail::kOnStepComplete, std::move(callback));
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    SetCallback(*this, &TweenRecord::onComplete, Detail::kOnComplete, std::move(callback));
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    SetCallback(*this, &TweenRecord::onKill, Detail::kOnKill, std::move(callback));
    return *this;
}

Tween& Tween::Append(Tween tween) {
    // The time -1 stands for "at the end"; Insert clamps its time to 0 or more, so it cannot be
    // mistaken for this.
    if (Record(*this)) TweenManager::Current().AddToSequence(slot_, -1.0, tween, false);
    return *this;
}
Tween& Tween::Join(Tween tween) {
    // The last argument marks a join; Insert at time 0 passes the same time but false.
    if (Record(*this)) TweenManager::Current().AddToSequence(slot_, 0.0, tween, true);
    return *this;
}
Tween& Tween::Insert(float atTime, Tween tween) {
    if (Record(*this))
        TweenManager::Current().AddToSequence(slot_, std::max(0.0f, atTime), tween, false);
    return *this;
}
Tween& Tween::AppendInterval(float seconds) {
    if (TweenRecord* r = Record(*this)) {
        if (r->kind != TweenKind::Sequence || r->started)
            throw std::logic_error("Intervals go into sequences that have not started");
        // The gap is only extra length, with no item behind it: a 2 s sequence becomes 2.5 s with
        // 0.5. lastAppendAt stays put, so a later Join still lines up with the last appended item.
        r->duration += std::max(0.0f, seconds);
    }
    return *this;
}
Tween& Tween::PrependInterval(float seconds) {
    if (TweenRecord* r = Record(*this)) {
        if (r->kind != TweenKind::Sequence || r->started)
            throw std::logic_error("Intervals go into sequences that have not started");
        // Everything measured from the start moves together. Items at 0 and 1 in a 2 s sequence,
        // shifted by 0.5, sit at 0.5 and 1.5 in 2.5 s. Without the lastAppendAt shift a later Join
        // would land too early.
        const double shift = std::max(0.0f, seconds);
        for (auto& item : r->items) item.at += shift;
        r->duration += shift;
        r->lastAppendAt += shift;
    }
    return *this;
}
Tween& Tween::AppendCallback(std::function<void()> callback) {
    if (Record(*this)) TweenManager::Current().AddCallback(slot_, -1.0, std::move(callback));
    return *this;
}
Tween& Tween::InsertCallback(float atTime, std::function<void()> callback) {
    if (Record(*this))
        TweenManager::Current().AddCallback(slot_, std::max(0.0f, atTime), std::move(callback));
    return *this;
}

void Tween::Pause() {
    if (TweenRecord* r = Record(*this)) r->paused = true;
}
void Tween::Play() {
    // Clears only the pause; a completed tween stays completed and needs Restart to run again.
    if (TweenRecord* r = Record(*this)) r->paused = false;
}
void Tween::TogglePause() {
    if (TweenRecord* r = Record(*this)) r->paused = !r->paused;
}
void Tween::Rewind() {
    if (Record(*this)) TweenManager::Current().Rewind(slot_, false);
}
void Tween::Restart() {
    if (Record(*this)) TweenManager::Current().Rewind(slot_, true);
}
void Tween::Complete() {
    if (Record(*this)) TweenManager::Current().Complete(slot_);
}
void Tween::Kill(bool complete) {
    if (TweenRecord* r = Record(*this)) {
        if (r->isChild) return;  // a sequence's item ends with its sequence
        TweenManager::Current().Kill(slot_, complete);
    }
}
void Tween::Goto(float seconds, bool andPlay) {
    if (Record(*this)) TweenManager::Current().Goto(slot_, std::max(0.0f, seconds), andPlay);
}

// The delay is not counted. Three loops of 2 s give 6, or 2 without loops; a dead handle gives 0.
float Tween::Duration(bool includeLoops) const {
    const TweenRecord* r = Record(*this);
    if (!r) return 0.0f;
    if (!includeLoops) return static_cast<float>(r->duration);
    if (r->loops < 0) return -1.0f;
    return static_cast<float>(r->duration * r->loops);
}

float Tween::Elapsed() const {
    const TweenRecord* r = Record(*this);
    return r ? static_cast<float>(r->position) : 0.0f;
}

int Tween::CompletedLoops() const {
    const TweenRecord* r = Record(*this);
    if (!r) return 0;
    // A finished tween answers from its loop count, so one of zero length reports its loops too.
    // An endless one has no total and gives 0.
    if (r->completed) return r->loops < 0 ? 0 : r->loops;
    // position runs on across loops: 5 s into loops of 2 s gives 2. The test avoids dividing by a
    // zero duration.
    return r->duration > 0.0 ? static_cast<int>(r->position / r->duration) : 0;
}

namespace Tweens {

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration) {
    return MakeValue(TweenValueKind::Float, Detail::TweenGetter<float>(std::move(getter)),
                     Detail::TweenSetter<float>(std::move(setter)), {end, 0.0f, 0.0f, 0.0f},
                     duration);
}

Tween To(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, const Vec2& end,
         float duration) {
    return MakeValue(TweenValueKind::Vec2, std::move(getter), std::move(setter),
                     {end.x, end.y, 0.0f, 0.0f}, duration);
}

Tween To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& end,
         float duration) {
    return MakeValue(TweenValueKind::Vec3, std::move(getter), std::move(setter), Vec4(end, 0.0f),
                     duration);
}

Tween To(std::function<Color()> getter, std::function<void(const Color&)> setter,
         const Color& end, float duration) {
    return MakeValue(TweenValueKind::Color, std::move(getter), std::move(setter),
                     FromColor(end), duration);
}

Tween To(std::function<Quat()> getter, std::function<void(const Quat&)> setter, const Quat& end,
         float duration) {
    return MakeValue(TweenValueKind::Quat, std::move(getter), std::move(setter), FromQuat(end),
                     duration);
}

Tween Value(float from, float to, float duration, std::function<void(float)> onValue) {
    // The getter can be empty because From supplies the start value right away. The setter's type
    // and the float end select the float overload.
    Tween tween = To(nullptr, std::move(onValue), to, duration);
    tween.From(from);
    return tween;
}

Tween DelayedCall(float delay, std::function<void()> callback, TweenTime time) {
    TweenManager& manager = TweenManager::Current();
    Tween tween = manager.Create(TweenKind::Call);
    if (TweenRecord* r = manager.Find(tween)) {
        // The wait is the tween's duration, not its delay, so Elapsed counts through it and the
        // callback fires as onComplete. Calling OnComplete on the returned handle therefore
        // replaces the callback.
        r->duration = std::max(0.0f, delay);
        r->ease = Ease::Linear;
        r->time = time;
        // The flag has to be set along with the function, as in SetCallback. The record is new, so
        // no running callback needs protecting and plain assignment will do.
        if (callback) r->callbacks |= Detail::kOnComplete;
        r->onComplete = std::move(callback);
    }
    return tween;
}

Tween Sequence() { return TweenManager::Current().Create(TweenKind::Sequence); }

// Without a manager there is nothing to kill, so this can be called when no engine is running; the
// queries below do the same.
int Kill(const Object& target, bool complete) {
    TweenManager* manager = TweenManager::TryCurrent();
    return manager ? manager->KillTarget(target, complete) : 0;
}

int Complete(const Object& target) {
    TweenManager* manager = TweenManager::TryCurrent();
    if (!manager) return 0;
    // Completing is killing with completion for auto-killed tweens; the others stay.
    return manager->CompleteTarget(target);
}

bool IsTweening(const Object& target) {
    TweenManager* manager = TweenManager::TryCurrent();
    return manager && manager->IsTweening(target);
}

int KillAll(bool complete) {
    TweenManager* manager = TweenManager::TryCurrent();
    return manager ? manager->KillAll(complete) : 0;
}

int ActiveCount() {
    TweenManager* manager = TweenManager::TryCurrent();
    return manager ? manager->activeCount() : 0;
}

// The default is held by the current manager, so unlike the queries above this goes through
// Current() and has no fallback for a missing one.
void SetDefaultEase(Ease ease) { TweenManager::Current().SetDefaultEase(ease); }
Ease DefaultEase() { return TweenManager::Current().defaultEase(); }

}  // namespace Tweens

}  // namespace Eng
