// The game's pointer events: taps, pointer down, move and up, and drags.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/ListenerList.h"
#include "src/input/DragInfo.h"

namespace Halvren::Input {

using PositionEvent = Eng::Input::ListenerList<Eng::Vec2>;
using DragEvent = Eng::Input::ListenerList<const DragInfo&>;

// Everything in the game that reads touches or the mouse subscribes here (UI buttons go
// through the UI's own event routing instead). Events arrive on the main thread during the
// input update, at the start of a frame. Subscribing returns an id for unsubscribing; the
// lists are swapped atomically, a call runs over the list as it was when the event began.
// For one press: pointer-down before drag-start; for one release: pointer-up before
// drag-end; for one move: pointer-move before the drag step.
class IInputProvider {
public:
    virtual ~IInputProvider() = default;

    virtual PositionEvent& OnTap() = 0;
    virtual PositionEvent& OnPointerDown() = 0;
    virtual PositionEvent& OnPointerMove() = 0;
    virtual PositionEvent& OnPointerUp() = 0;
    virtual DragEvent& OnDragStart() = 0;
    virtual DragEvent& OnDrag() = 0;
    virtual DragEvent& OnDragEnd() = 0;

    // Where the pointer device used last is now, in screen pixels.
    virtual Eng::Vec2 PointerPosition() const = 0;

    // While disabled no event is raised. Disabling during a press ends it: pointer-up and
    // drag-end are raised at once.
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};

}  // namespace Halvren::Input
