// The touch screen device: applies fed touches to the slots and the primary touch.
#include "engine/input/Touchscreen.h"

namespace Eng::Input {

namespace {

// Assigns each finger a slot for as long as it is down and reports that slot's position and press.
// One touch at a time is also the primary one, which is mirrored into the Pointer state and into
// both the primary-touch and the generic pointer controls. Apply finds or assigns the slot, then
// handles either a new touch or a move or end; BeginUpdate clears the primary motion before the
// next events are applied.
ControlChange Vector(int id, Vec2 value) {
    return {ControlRef{DeviceKind::Touchscreen, id, ControlType::Vector2},
            ControlValue::Vector(value)};
}

ControlChange Button(int id, bool pressed) {
    return {ControlRef{DeviceKind::Touchscreen, id, ControlType::Button},
            ControlValue::Button(pressed)};
}

}  // namespace

Touchscreen::Touchscreen(DeviceEventQueue& queue, const std::uint64_t& update)
    : Pointer(DeviceKind::Touchscreen, update), queue_(queue) {}

int Touchscreen::activeTouchCount() const {
    int count = 0;
    for (const TouchState& touch : touches_) count += touch.inProgress ? 1 : 0;
    return count;
}

void Touchscreen::FeedTouch(int touchId, TouchPhase phase, Vec2 position) {
    DeviceEvent event;
    event.type = DeviceEvent::Type::Touch;
    event.touchId = touchId;
    event.touchPhase = phase;
    event.vector = position;
    queue_.Push(event);
}

int Touchscreen::SlotOf(int touchId) const {
    for (int i = 0; i < kMaxTouches; ++i) {
        // A slot keeps its touchId after the touch ends, so the id alone could match a finger that
        // is no longer down.
        if (touches_[static_cast<std::size_t>(i)].inProgress &&
            touches_[static_cast<std::size_t>(i)].touchId == touchId) {
            return i;
        }
    }
    return -1;
}

void Touchscreen::Apply(const DeviceEvent& event, std::vector<ControlChange>& changes) {
    if (event.type != DeviceEvent::Type::Touch) return;
    int slot = SlotOf(event.touchId);
    TouchPhase phase = event.touchPhase;
    // A second Began for a finger already down continues as a move, so it cannot occupy two slots.
    if (phase == TouchPhase::Began && slot >= 0) phase = TouchPhase::Moved;
    if (phase == TouchPhase::Began) {
        // Takes the lowest free slot. When all are in use slot stays -1 and the touch is dropped,
        // and its later events are dropped too because SlotOf will not find it.
        for (int i = 0; i < kMaxTouches && slot < 0; ++i) {
            if (!touches_[static_cast<std::size_t>(i)].inProgress) slot = i;
        }
    }
    if (slot < 0) return;

    TouchState& touch = touches_[static_cast<std::size_t>(slot)];
    // Must be read before the slot is overwritten: a new touch may reuse the ended primary's own
    // slot, which would then look as if the primary were still down.
    const bool primaryInProgress =
        primary_ >= 0 && touches_[static_cast<std::size_t>(primary_)].inProgress;
    const Vec2 previous = touch.position;
    // Each slot owns two consecutive ids, position then press: slot 2 has kTouchBase + 4 and
    // kTouchBase + 5.
    const int positionId = kTouchBase + 2 * slot;
    const int pressId = positionId + 1;

    if (phase == TouchPhase::Began) {
        touch = TouchState{event.touchId, true, TouchPhase::Began, event.vector, event.vector};
        changes.push_back(Vector(positionId, touch.position));
        // Only a new touch can become primary. If A and B are down and A lifts, B stays secondary,
        // and the next finger to land takes over.
        const bool becomesPrimary = !primaryInProgress;
        if (becomesPrimary) {
            primary_ = slot;
            if (position_ != touch.position) {
                // delta_ is left alone, so the jump from the last primary touch to this one does
                // not count as motion.
                position_ = touch.position;
                changes.push_back(Vector(kPrimaryTouchPosition, position_));
                changes.push_back(Vector(kPosition, position_));
            }
        }
        // Positions before presses, so that a press sees where it happened.
        changes.push_back(Button(pressId, true));
        if (becomesPrimary) {
            press_.Set(true);
            changes.push_back(Button(kPrimaryTouchPress, true));
            changes.push_back(Button(kPress, true));
        }
        return;
    }

    const bool isPrimary = slot == primary_;
    touch.phase = phase;
    if (event.vector != previous) {
        touch.position = event.vector;
        changes.push_back(Vector(positionId, touch.position));
        if (isPrimary) {
            // position_ still holds the primary touch's previous position here, so the difference
            // is this step's motion.
            delta_ += touch.position - position_;
            position_ = touch.position;
            changes.push_back(Vector(kPrimaryTouchPosition, position_));
            changes.push_back(Vector(kPosition, position_));
            changes.push_back(Vector(kDelta, delta_));
        }
    }
    // Runs after the move above, so a release that carries a new position reports that position
    // first.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        // Frees the slot for reuse. primary_ keeps pointing at it, and the cleared flag is what
        // lets the next touch become primary.
        touch.inProgress = false;
        changes.push_back(Button(pressId, false));
        if (isPrimary) {
            press_.Set(false);
            changes.push_back(Button(kPrimaryTouchPress, false));
            changes.push_back(Button(kPress, false));
        }
    }
}

void Touchscreen::BeginUpdate(std::vector<ControlChange>& changes) {
    if (delta_ != Vec2{0.0f, 0.0f}) {
        delta_ = Vec2{0.0f, 0.0f};
        changes.push_back(Vector(kDelta, delta_));
    }
}

void Touchscreen::Reset() {
    touches_ = {};
    // No slot is primary again until a touch begins.
    primary_ = -1;
    position_ = delta_ = Vec2{0.0f, 0.0f};
    press_.Reset();
}

}  // namespace Eng::Input
