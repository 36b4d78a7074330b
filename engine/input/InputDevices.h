// The set of input devices: the mouse, the touch screen, the keyboard and the current pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/input/DeviceEvent.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace Eng::Input {

// A pointer event as a UI's pointer routing wants it: the mouse's left button and motion, and
// every touch (not only the primary one).
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    // The mouse is kMousePointer; a touch has the platform's touch id.
    static constexpr int kMousePointer = -1;

    Type type = Type::Move;
    int pointerId = kMousePointer;
    Vec2 position{0.0f, 0.0f};
};

// Every device always exists; a platform feeds those it has. Fed events wait in one queue
// and are applied at the next input update, in feeding order, so that reads during a frame
// ("was pressed this frame") are stable.
class InputDevices {
public:
    InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    Mouse& mouse() { return mouse_; }
    Touchscreen& touchscreen() { return touchscreen_; }
    Keyboard& keyboard() { return keyboard_; }
    const Mouse& mouse() const { return mouse_; }
    const Touchscreen& touchscreen() const { return touchscreen_; }
    const Keyboard& keyboard() const { return keyboard_; }

    // The pointer device used last (the mouse until the touch screen is used).
    const Pointer& pointer() const;
    // The current value of a control (as of the last input update).
    ControlValue ReadControl(const ControlRef& control) const;
    // The number of input updates so far; "this frame" flags compare against it.
    std::uint64_t updateCount() const { return update_; }

    // One input update: counts the frame, clears per-frame motion, then applies every queued
    // event in order. After each step `pointers` receives the pointer event it makes, if any,
    // then `changes` the controls it changed, in order; typed text goes to `texts`.
    using ChangeSink = std::function<void(const std::vector<ControlChange>&)>;
    using PointerSink = std::function<void(const PointerEvent&)>;
    using TextSink = std::function<void(const std::string&)>;
    void Update(const ChangeSink& changes, const PointerSink& pointers = {}, const TextSink& texts = {});

    // Drops queued events and releases every control, without reporting changes.
    void Reset();

    // Queues an event as a device's own feeding would (a replay of recorded input). The event
    // must be one the devices can take (a known key, finite positions). Safe from any thread.
    void Feed(const DeviceEvent& event) { queue_.Push(event); }
    // Receives every event as the input update takes it from the queue, just before it is
    // applied, on the main thread: what a recorder of the session's input needs. One observer;
    // an empty one removes it. Reset keeps it.
    using EventObserver = std::function<void(const DeviceEvent&)>;
    void SetEventObserver(EventObserver observer) { observer_ = std::move(observer); }

private:
    EventObserver observer_;
    std::uint64_t update_ = 0;
    DeviceEventQueue queue_;
    Mouse mouse_;
    Touchscreen touchscreen_;
    Keyboard keyboard_;
    DeviceKind current_ = DeviceKind::Mouse;
};

}  // namespace Eng::Input
