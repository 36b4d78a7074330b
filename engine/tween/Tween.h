// Tween: the handle of one running value animation, sequence or delayed call.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace Eng {

class Object;

enum class LoopType {
    Restart,  // every loop plays from the start
    Yoyo,     // every other loop plays backwards: there and back
};

enum class TweenTime {
    Scaled,  // game time: follows the time scale
    Real,    // ignores the time scale
};

// A handle to a tween owned by the running engine's tween manager. Null is a value: a
// default handle, or one whose tween ended (completed and auto-killed, or killed), answers
// IsActive() false and ignores every call. The generation number keeps a stale handle from
// reaching a newer tween that reuses the slot.
//
// Setters return the handle so that they chain; they take effect for a tween that has not
// started yet (that is, before the frame update after its creation). Callbacks run on the
// main thread during the frame's tween update; a callback may create, kill or complete
// tweens, its own included, and may replace or clear callbacks, its own included (the
// function that runs stays alive until it returns; the new one is called from the next
// time on). A callback's exception is reported to UncaughtErrors.
//
// Targets: a tween made for an engine object (a transform, an image...) holds it as a Ref.
// When the object is destroyed, the tween is killed at the next update without touching it
// and without calling any callback (a callback would most likely touch it).
class Tween {
public:
    Tween() = default;
    Tween(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

    bool IsActive() const;
    bool IsPlaying() const;  // active, not paused, not complete
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease, EaseParameters parameters = {});
    Tween& SetDelay(float seconds);
    // `loops` plays in all; -1 plays forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetTime(TweenTime time);
    // On by default: the tween is freed when it completes. Off keeps it for Rewind/Restart
    // until it is killed.
    Tween& SetAutoKill(bool autoKill);
    // Groups the tween under an object for Tweens::Kill/Complete(target); the tween also
    // ends, untouched, when that object is destroyed.
    Tween& SetTarget(Object& target);
    // The end value is the start value plus the given end.
    Tween& SetRelative(bool relative = true);

    // An explicit start value instead of the value read when the tween starts. The type must
    // be the tween's value type (std::logic_error otherwise).
    Tween& From(float value);
    Tween& From(const Vec2& value);
    Tween& From(const Vec3& value);
    Tween& From(const Color& value);
    Tween& From(const Quat& value);

    Tween& OnStart(std::function<void()> callback);
    // After every update that moved the tween.
    Tween& OnUpdate(std::function<void()> callback);
    // At the end of every loop.
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    // When the tween is freed, whatever the reason but a destroyed target.
    Tween& OnKill(std::function<void()> callback);

    // Sequences (Tweens::Sequence()). A tween put into a sequence is owned and driven by it
    // from then on; it must not have started. A sequence cannot change once it started
    // (std::logic_error). Times are seconds from the sequence's start.
    Tween& Append(Tween tween);               // after everything so far
    Tween& Join(Tween tween);                 // together with the last appended item
    Tween& Insert(float atTime, Tween tween);
    Tween& AppendInterval(float seconds);
    Tween& PrependInterval(float seconds);
    Tween& AppendCallback(std::function<void()> callback);
    Tween& InsertCallback(float atTime, std::function<void()> callback);

    void Pause();
    void Play();
    void TogglePause();
    // Back to the start (values included) and paused.
    void Rewind();
    // Back to the start and playing, its delay waited again.
    void Restart();
    // Jumps to the end (the end of the current loop for endless loops), completing it.
    void Complete();
    // Frees it; with `complete` it first jumps to the end and completes.
    void Kill(bool complete = false);
    // Moves to a time within its loops (seconds, delay excluded).
    void Goto(float seconds, bool andPlay = false);

    // Seconds of one loop, or of all loops (-1 for endless).
    float Duration(bool includeLoops = true) const;
    // Seconds played, loops included, delay excluded.
    float Elapsed() const;
    int CompletedLoops() const;

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }
    friend bool operator==(const Tween&, const Tween&) = default;

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Making tweens. Every tween plays on the running engine; it starts at the first tween update
// after it was made (the frame's Update hooks), reading its start value then.
namespace Tweens {

// Values behind a getter and a setter.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration);
Tween To(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, const Vec2& end,
         float duration);
Tween To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& end,
         float duration);
Tween To(std::function<Color()> getter, std::function<void(const Color&)> setter,
         const Color& end, float duration);
// Rotations interpolate along the shorter arc.
Tween To(std::function<Quat()> getter, std::function<void(const Quat&)> setter, const Quat& end,
         float duration);

// A value from `from` to `to`, handed to `onValue` at every step.
Tween Value(float from, float to, float duration, std::function<void(float)> onValue);

// Calls `callback` after `delay` seconds (real seconds with TweenTime::Real).
Tween DelayedCall(float delay, std::function<void()> callback,
                  TweenTime time = TweenTime::Scaled);

// An empty sequence to fill with Append, Join, Insert...
Tween Sequence();

// Frees every tween targeting `target` (and every sequence holding one); with `complete`
// they jump to their end first. Returns how many were affected. A target that is a
// GameObject also matches tweens of its components.
int Kill(const Object& target, bool complete = false);
int Complete(const Object& target);
bool IsTweening(const Object& target);
int KillAll(bool complete = false);
// Running tweens (sequences count once, their items not at all).
int ActiveCount();

// The curve of new tweens; OutQuad unless changed.
void SetDefaultEase(Ease ease);
Ease DefaultEase();

}  // namespace Tweens

}  // namespace Eng
