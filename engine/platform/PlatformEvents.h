// Raw events of the platform (window input, size, focus), as listeners receive them.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/input/DeviceEvent.h"
#include "engine/input/Key.h"

namespace Eng {

// Positions are screen pixels (the framebuffer's), origin at the lower-left corner, y up,
// the space of pointer positions and screen-space canvases. Called on the main thread from
// the window's event polling, in the order the events arrived. Every member has an empty
// default, so a listener overrides only what it needs.
class PlatformEventListener {
public:
    virtual ~PlatformEventListener() = default;
    virtual void OnMouseMove(Vec2 /*position*/) {}
    virtual void OnMouseButton(Input::MouseButton /*button*/, bool /*down*/) {}
    virtual void OnScroll(Vec2 /*delta*/) {}
    // Keys the input system does not know are not reported.
    virtual void OnKey(Input::Key /*key*/, bool /*down*/) {}
    // Text typed (one character, UTF-8), as the keyboard layout makes it.
    virtual void OnText(const std::string& /*utf8*/) {}
    // The framebuffer's new size in pixels.
    virtual void OnResize(int /*width*/, int /*height*/) {}
    virtual void OnFocus(bool /*focused*/) {}
};

}  // namespace Eng
