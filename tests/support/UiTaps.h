// Tapping the screen in tests the way a finger does: through the touch screen device, which
// the frame's input update hands to the UI's event system.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"

namespace Eng::Testing {

// The screen point at the centre of a UI object's rectangle (a screen canvas's world space is
// screen pixels).
inline Vec2 ScreenCentreOf(const GameObject& object) {
    const RectTransform* rect = GetRectTransform(object);
    if (!rect) return {0.0f, 0.0f};
    const Vec3 centre = rect->WorldPointAt({0.5f, 0.5f});
    return {centre.x, centre.y};
}

// Presses at `point` in one frame and lets go in the next. The engine must run the input
// update and the UI's pointer routing (the game's start-up attaches both).
inline void TapScreen(EngineHarness& harness, Vec2 point, int touchId = 0) {
    Input::Touchscreen& touch = Input::Devices().touchscreen();
    touch.FeedTouchBegan(touchId, point);
    harness.RunFrames(1);
    touch.FeedTouchEnded(touchId, point);
    harness.RunFrames(1);
}

// Taps the centre of a UI object (whatever is topmost there receives the tap).
inline void TapObject(EngineHarness& harness, const GameObject& object) { TapScreen(harness, ScreenCentreOf(object)); }

}  // namespace Eng::Testing
