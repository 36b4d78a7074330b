// What the UI's pointer routing tells components: the event record and the handler roles.
#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Eng {

// Pointer ids: the mouse is kMousePointerId, touches count from 0.
inline constexpr int kMousePointerId = -1;

// One pointer's state as the routing sees it. Positions are screen pixels, origin at the
// lower left, y up.
struct PointerEventData {
    int pointerId = kMousePointerId;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
    Vec2 pressPosition{0.0f};
    // The topmost raycast target under the pointer now, and when it was pressed.
    Ref<GameObject> currentTarget;
    Ref<GameObject> rawPressTarget;
    // The object that took the press (a press or click handler), and the one being dragged.
    Ref<GameObject> pressTarget;
    Ref<GameObject> dragTarget;
    bool pressed = false;
    bool dragging = false;
    // Cleared when a drag takes over the press; the release then clicks nothing.
    bool eligibleForClick = false;
};

// Handler roles. A component takes part by deriving from the roles it plays. An event goes to
// the nearest object, from the raycast target up through its parents, that has an active and
// enabled component of the role; every such component on that object receives it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
// A click is a press and a release over the same click handler, with no drag taking over.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
// Enter and exit go to every object whose subtree the pointer enters or leaves.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};
// A drag starts when a pressed pointer moves `dragThreshold` pixels from where it was pressed;
// the drag handler is found from the press's raycast target.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

// Says whether a pointer over an element should keep drags from reaching the game (a window
// over the track). Asked through EventSystem::IsDragBlockedAt.
class DragBlocker {
public:
    virtual ~DragBlocker() = default;
    virtual bool IsBlockingDrag() const = 0;
};

// Receives typed text and editing keys while it has the keyboard focus (an input field).
enum class EditKey { Backspace, Delete, Enter, Escape, Left, Right, Home, End };
class TextInputReceiver {
public:
    virtual ~TextInputReceiver() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnEditKey(EditKey key) = 0;
    // The focus moved elsewhere (a press outside, or another receiver took it).
    virtual void OnFocusLost() = 0;
};

}  // namespace Eng
