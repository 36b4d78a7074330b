// The queued device event: what a platform or a test fed, applied at the next input update.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputControl.h"
#include "engine/input/Key.h"

namespace Eng::Input {

enum class MouseButton { Left, Right, Middle };

// Phases of a touch as the platform reports them. A touch is identified by the platform's id
// from its Began to its Ended or Canceled.
enum class TouchPhase { Began, Moved, Ended, Canceled };

struct DeviceEvent {
    // Text is what typing produced (UTF-8), as the platform composes it from the keys and the
    // keyboard layout; it changes no control.
    enum class Type { MousePosition, MouseButton, MouseScroll, Touch, Key, Text };

    Type type = Type::MousePosition;
    Vec2 vector{0.0f, 0.0f};
    MouseButton button = MouseButton::Left;
    TouchPhase touchPhase = TouchPhase::Began;
    int touchId = 0;
    Key key = Key::None;
    bool down = false;
    std::string text;
};

// Events in the order they were fed, shared by all devices so that the order between a mouse
// and a touch screen is kept. Feeding may happen on any thread; the queue is drained on the
// main thread by the input update.
class DeviceEventQueue {
public:
    void Push(const DeviceEvent& event) {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
    }
    std::vector<DeviceEvent> TakeAll() {
        std::lock_guard lock(mutex_);
        std::vector<DeviceEvent> taken;
        taken.swap(events_);
        return taken;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<DeviceEvent> events_;
};

}  // namespace Eng::Input
