// The touch screen device: up to ten touches, the primary touch acting as the pointer.
#pragma once

#include <array>
#include <vector>

#include "engine/input/DeviceEvent.h"
#include "engine/input/Pointer.h"

namespace Eng::Input {

class InputDevices;

// One touch slot. `touchId` is the platform's id while the touch is in progress.
struct TouchState {
    int touchId = 0;
    bool inProgress = false;
    TouchPhase phase = TouchPhase::Ended;
    Vec2 position{0.0f, 0.0f};
    Vec2 startPosition{0.0f, 0.0f};
};

// The primary touch is the touch that began while no primary touch was in progress; it stays
// primary until it ends, even when other touches go on, and the next touch to begin takes
// over. The pointer's position and press are those of the primary touch (the position stays
// where the last primary touch ended).
class Touchscreen final : public Pointer {
public:
    static constexpr int kMaxTouches = 10;

    // Control numbering used in ControlRef::id: the pointer controls, the primary touch, then
    // per slot n the controls kTouchBase + 2n (position) and kTouchBase + 2n + 1 (press).
    enum Control : int {
        kPosition,
        kDelta,
        kPress,
        kPrimaryTouchPosition,
        kPrimaryTouchPress,
        kTouchBase,
    };

    const std::array<TouchState, kMaxTouches>& touches() const { return touches_; }
    // The slot of the primary touch, or -1 before the first touch.
    int primaryTouchIndex() const { return primary_; }
    int activeTouchCount() const;

    // Feeding. Safe from any thread; applied in feeding order at the next input update.
    // A Began for an id already in progress counts as a move; a move or end of an unknown id
    // and a Began with all slots taken are dropped.
    void FeedTouch(int touchId, TouchPhase phase, Vec2 position);
    void FeedTouchBegan(int touchId, Vec2 position) { FeedTouch(touchId, TouchPhase::Began, position); }
    void FeedTouchMoved(int touchId, Vec2 position) { FeedTouch(touchId, TouchPhase::Moved, position); }
    void FeedTouchEnded(int touchId, Vec2 position) { FeedTouch(touchId, TouchPhase::Ended, position); }
    void FeedTouchCanceled(int touchId, Vec2 position) {
        FeedTouch(touchId, TouchPhase::Canceled, position);
    }

private:
    friend class InputDevices;
    Touchscreen(DeviceEventQueue& queue, const std::uint64_t& update);

    void Apply(const DeviceEvent& event, std::vector<ControlChange>& changes);
    void BeginUpdate(std::vector<ControlChange>& changes);
    void Reset();
    int SlotOf(int touchId) const;

    DeviceEventQueue& queue_;
    std::array<TouchState, kMaxTouches> touches_{};
    int primary_ = -1;
};

}  // namespace Eng::Input
