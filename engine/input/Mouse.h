// The mouse device: cursor position and motion, three buttons, the scroll wheel.
#pragma once

#include <vector>

#include "engine/input/DeviceEvent.h"
#include "engine/input/Pointer.h"

namespace Eng::Input {

class InputDevices;

class Mouse final : public Pointer {
public:
    // Control numbering used in ControlRef::id.
    enum Control : int {
        kPosition,
        kDelta,
        kScroll,
        kPress,  // mirrors the left button, so "<Pointer>/press" works for the mouse
        kLeftButton,
        kRightButton,
        kMiddleButton,
    };

    const ButtonControl& leftButton() const { return left_; }
    const ButtonControl& rightButton() const { return right_; }
    const ButtonControl& middleButton() const { return middle_; }
    // Scroll accumulated during the current frame.
    Vec2 scroll() const { return scroll_; }

    // Feeding. Safe from any thread; the change is applied, in feeding order, at the next
    // input update (the EarlyUpdate phase of the frame loop).
    // The cursor's absolute position in screen pixels (origin bottom-left, y up).
    void FeedPosition(Vec2 position);
    void FeedButton(MouseButton button, bool down);
    void FeedScroll(Vec2 delta);
    // A click at a position: move there, press and release the left button in one frame.
    void FeedClick(Vec2 position);

private:
    friend class InputDevices;
    Mouse(DeviceEventQueue& queue, const std::uint64_t& update);

    void Apply(const DeviceEvent& event, std::vector<ControlChange>& changes);
    void BeginUpdate(std::vector<ControlChange>& changes);
    void Reset();

    DeviceEventQueue& queue_;
    ButtonControl left_;
    ButtonControl right_;
    ButtonControl middle_;
    Vec2 scroll_{0.0f, 0.0f};
};

}  // namespace Eng::Input
