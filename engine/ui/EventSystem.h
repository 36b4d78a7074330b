// Pointer routing of the UI: presses, releases, clicks, drags and hover to the topmost
// raycast target; keyboard text to the focused input field.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace Eng {

// One per running engine (created on first use, gone when the engine shuts down).
//
// Feeding: the platform or the input system calls PointerDown / PointerMove / PointerUp with
// screen pixels (origin lower left, y up), for the mouse (kMousePointerId) or a touch id;
// typed text and editing keys go to TextInput / EditKeyPressed. Events are routed at once,
// inside the call, on the main thread.
//
// Routing: the pointer hits the topmost graphic under it (EventSystem::RaycastAll, across
// root canvases in draw order; see UiDrawOrder.h); each event goes to the nearest handler of
// its role from that graphic's object up (PointerEvents.h). A press elsewhere than the
// focused input field takes the focus away from it.
class EventSystem {
public:
    static EventSystem& Current();
    // The running engine's event system if it was created, else null (never creates one).
    static EventSystem* TryCurrent();

    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    void PointerDown(const Vec2& position, int pointerId = kMousePointerId);
    void PointerMove(const Vec2& position, int pointerId = kMousePointerId);
    void PointerUp(const Vec2& position, int pointerId = kMousePointerId);
    // Ends a press without a click (the input was switched off during it).
    void CancelPointer(int pointerId = kMousePointerId);
    // A press and a release at one point.
    void Click(const Vec2& position, int pointerId = kMousePointerId);
    // Clicks the screen point at the centre of the object's rectangle, as a finger would:
    // whatever is topmost there receives it. False (and nothing happens) when the object has
    // no RectTransform or the topmost target there is not the object or one of its children.
    bool ClickObject(const GameObject& object);

    void TextInput(std::string_view utf8);
    void EditKeyPressed(EditKey key);
    // The keyboard focus: a component that is a TextInputReceiver, or none. Setting a new one
    // tells the old one it lost the focus.
    void SetFocus(Component* receiver);
    void ClearFocus() { SetFocus(nullptr); }
    Component* focused() const { return focused_.Get(); }

    // The raycast targets under a screen point, topmost first.
    std::vector<Ref<Graphic>> RaycastAll(const Vec2& screenPoint) const;
    GameObject* RaycastTop(const Vec2& screenPoint) const;
    bool IsPointerOverUi(const Vec2& screenPoint) const { return RaycastTop(screenPoint); }
    // True when the topmost target at the point, or the nearest object above it that says so
    // (a DragBlocker), blocks drags.
    bool IsDragBlockedAt(const Vec2& screenPoint) const;
    // The state of a pointer seen so far, or null.
    const PointerEventData* pointer(int pointerId) const;

private:
    // The pointer's record, moved to `position` (a new pointer starts with no delta).
    PointerEventData& Track(const Vec2& position, int pointerId);
    void UpdateHover(PointerEventData& p, GameObject* target);

    float dragThreshold_ = 10.0f;
    std::map<int, PointerEventData> pointers_;
    std::map<int, std::vector<Ref<GameObject>>> hovered_;
    Ref<Component> focused_;
};

}  // namespace Eng
