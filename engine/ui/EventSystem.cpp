// Routing pointer events to UI handlers.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/UiDrawOrder.h"

namespace Eng {

namespace {

// Turns raw pointer positions into handler calls, with one record per pointer id that lasts from
// call to call. PointerDown, PointerMove and PointerUp first update the record through Track, then
// raycast, then refresh hover, and only then deal with the press. The press and drag targets are
// chosen at the press and kept until release or cancel, so later events go to them even when the
// pointer has moved elsewhere. Targets are held as Ref because a handler may destroy objects
// between steps. Text and editing keys bypass the raycast and go to the focused component.
std::unique_ptr<EventSystem> gInstance;
Engine* gOwner = nullptr;  // identity only; cleared by the owner's shutdown action

template <class H>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The search includes the start object itself. An object whose handlers of role H are all disabled
// is passed over, so the event reaches a parent instead.
template <class H>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* go = start; go; go = go->parent())
        if (HasHandler<H>(*go)) return go;
    return nullptr;
}

// Calls every live handler of role H on the object. The components are collected first, so
// a handler may destroy its object or add components.
template <class H, class Fn>
void Execute(GameObject* go, Fn fn) {
    if (!go) return;
    std::vector<Ref<Component>> targets;
    // Disabled handlers are collected too; the check before each call decides, so a handler can
    // switch off a later one on the same object.
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<H*>(c));
    }
}

// Lists the target and its parents, deepest first. A null target gives an empty chain, which
// UpdateHover treats as hovering nothing.
std::vector<Ref<GameObject>> Chain(GameObject* target) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* go = target; go; go = go->parent()) chain.emplace_back(go);
    return chain;
}

bool Contains(const std::vector<Ref<GameObject>>& chain, const GameObject* go) {
    return std::any_of(chain.begin(), chain.end(),
                       [&](const Ref<GameObject>& r) { return r.GetUnchecked() == go; });
}

}  // namespace

EventSystem& EventSystem::Current() {
    Engine& engine = Engine::Current();
    // An instance left by a different engine is replaced, so pointer and focus state does not
    // carry over.
    if (!gInstance || gOwner != &engine) {
        gInstance = std::make_unique<EventSystem>();
        gOwner = &engine;
        Engine* self = &engine;
        engine.AddShutdownAction([self] {
            // By the time this engine shuts down, another may own the instance; then it must stay.
            if (gOwner == self) {
                gInstance.reset();
                gOwner = nullptr;
            }
        });
    }
    return *gInstance;
}

EventSystem* EventSystem::TryCurrent() {
    Engine* engine = Engine::TryCurrent();
    return engine && gOwner == engine ? gInstance.get() : nullptr;
}

std::vector<Ref<Graphic>> EventSystem::RaycastAll(const Vec2& screenPoint) const {
    std::vector<Ref<Graphic>> hits;
    ForEachGraphicInDrawOrder([&](Graphic& g, Canvas&) {
        if (g.Raycast(screenPoint)) hits.emplace_back(&g);
    });
    // Graphics are visited in draw order, so the last hit is the one on top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::RaycastTop(const Vec2& screenPoint) const {
    const auto hits = RaycastAll(screenPoint);
    for (const auto& h : hits)
        if (Graphic* g = h.Get()) return &g->gameObject();
    return nullptr;
}

bool EventSystem::IsDragBlockedAt(const Vec2& screenPoint) const {
    for (GameObject* go = RaycastTop(screenPoint); go; go = go->parent()) {
        for (const auto& c : go->components()) {
            if (!c->isActiveAndEnabled()) continue;
            // The nearest enabled blocker decides alone: if it answers false, blockers further up
            // are not asked.
            if (auto* blocker = dynamic_cast<DragBlocker*>(c.get()))
                return blocker->IsBlockingDrag();
        }
    }
    return false;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

// Compares the old and new parent chains, so shared parents get no events. Moving from button A to
// button B in one panel sends exit to A and enter to B, and nothing to the panel.
void EventSystem::UpdateHover(PointerEventData& p, GameObject* target) {
    auto& old = hovered_[p.pointerId];
    std::vector<Ref<GameObject>> now = Chain(target);
    p.currentTarget = target;
    // Leave what is no longer under the pointer (deepest first), then enter what is new
    // (outermost first).
    for (const auto& ref : old)
        if (GameObject* go = ref.Get(); go && !Contains(now, go))
            Execute<PointerExitHandler>(go, [&](PointerExitHandler& h) { h.OnPointerExit(p); });
    // The enter loop needs the old chain after the stored one has been replaced.
    const auto previous = old;
    old = now;
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (GameObject* go = it->Get(); go && !Contains(previous, go))
            Execute<PointerEnterHandler>(go,
                                         [&](PointerEnterHandler& h) { h.OnPointerEnter(p); });
}

PointerEventData& EventSystem::Track(const Vec2& position, int pointerId) {
    auto [it, fresh] = pointers_.try_emplace(pointerId);
    PointerEventData& p = it->second;
    p.pointerId = pointerId;
    // A move from (10, 10) to (14, 7) gives a delta of (4, -3). Records are kept after release.
    p.delta = fresh ? Vec2{0.0f} : position - p.position;
    p.position = position;
    return p;
}

void EventSystem::PointerDown(const Vec2& position, int pointerId) {
    PointerEventData& p = Track(position, pointerId);
    // A second press without a release closes the first, so its target still gets pointer up and,
    // if dragging, end drag.
    if (p.pressed) CancelPointer(pointerId);

    GameObject* top = RaycastTop(position);
    UpdateHover(p, top);

    p.pressed = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.pressPosition = position;
    p.rawPressTarget = top;

    GameObject* press = FindHandler<PointerDownHandler>(top);
    // Focus is dropped before the press handlers run, unless the press lands on the focused
    // component's own object.
    if (Component* f = focused_.Get(); f && (!press || press != &f->gameObject())) ClearFocus();
    if (press) {
        Execute<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(p); });
    } else {
        // An object that handles only clicks still becomes the press target, which PointerUp needs
        // in order to click it.
        press = FindHandler<PointerClickHandler>(top);
    }
    p.pressTarget = press;
    // Searched separately from the press target, so a press on a button inside a draggable parent
    // can turn into a drag of the parent.
    p.dragTarget = FindHandler<DragHandler>(top);
}

void EventSystem::PointerMove(const Vec2& position, int pointerId) {
    PointerEventData& p = Track(position, pointerId);
    UpdateHover(p, RaycastTop(position));
    if (!p.pressed) return;

    GameObject* drag = p.dragTarget.Get();
    // Measured from the press point, not from the last move, so slow drags count as well. At the
    // default threshold of 10, a press at (100, 100) starts dragging at (106, 108).
    if (!p.dragging && drag && glm::length(position - p.pressPosition) >= dragThreshold_) {
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
        // When another object takes over the drag, the pressed one is released early and loses its
        // click. If both are the same object, the press goes on and may still end in a click.
        if (p.pressTarget.GetUnchecked() != drag) {
            Execute<PointerUpHandler>(p.pressTarget.Get(),
                                      [&](PointerUpHandler& h) { h.OnPointerUp(p); });
            p.eligibleForClick = false;
            p.pressTarget.Reset();
        }
    }
    // The move that begins a drag also delivers its first OnDrag.
    if (p.dragging)
        Execute<DragHandler>(p.dragTarget.Get(), [&](DragHandler& h) { h.OnDrag(p); });
}

void EventSystem::PointerUp(const Vec2& position, int pointerId) {
    PointerEventData& p = Track(position, pointerId);
    GameObject* top = RaycastTop(position);
    UpdateHover(p, top);
    if (p.pressed) {
        GameObject* press = p.pressTarget.Get();
        Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(p); });
        GameObject* click = FindHandler<PointerClickHandler>(top);
        // A click needs the release to resolve to the object that was pressed; sliding off it and
        // letting go gives only pointer up.
        if (press && press == click && p.eligibleForClick)
            Execute<PointerClickHandler>(press,
                                         [&](PointerClickHandler& h) { h.OnPointerClick(p); });
        if (p.dragging)
            Execute<EndDragHandler>(p.dragTarget.Get(),
                                    [&](EndDragHandler& h) { h.OnEndDrag(p); });
    }
    // Reset after the handlers, which can still read the press state from the event.
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pressTarget.Reset();
    p.dragTarget.Reset();
    p.rawPressTarget.Reset();
    // A finger that lifts is no longer over anything.
    if (pointerId != kMousePointerId) UpdateHover(p, nullptr);
}

// Does nothing for an unknown or unpressed pointer. Hover is left as it was.
void EventSystem::CancelPointer(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.pressed) return;
    PointerEventData& p = it->second;
    p.eligibleForClick = false;
    Execute<PointerUpHandler>(p.pressTarget.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(p); });
    if (p.dragging)
        Execute<EndDragHandler>(p.dragTarget.Get(), [&](EndDragHandler& h) { h.OnEndDrag(p); });
    p.pressed = false;
    p.dragging = false;
    p.pressTarget.Reset();
    p.dragTarget.Reset();
    p.rawPressTarget.Reset();
}

void EventSystem::Click(const Vec2& position, int pointerId) {
    PointerDown(position, pointerId);
    PointerUp(position, pointerId);
}

bool EventSystem::ClickObject(const GameObject& object) {
    const RectTransform* rt = GetRectTransform(object);
    if (!rt) return false;
    if (Canvas* root = Canvas::RootCanvasOf(object)) root->UpdateLayout();
    // The x and y of the world point serve directly as screen pixels for the raycast.
    const Vec3 centre = rt->WorldPointAt({0.5f, 0.5f});
    const Vec2 point{centre.x, centre.y};
    GameObject* top = RaycastTop(point);
    bool over = false;
    for (GameObject* go = top; go; go = go->parent())
        if (go == &object) over = true;
    if (!over) return false;
    Click(point);
    return true;
}

void EventSystem::TextInput(std::string_view utf8) {
    if (Component* c = focused_.Get())
        if (auto* r = dynamic_cast<TextInputReceiver*>(c)) r->OnTextInput(utf8);
}

void EventSystem::EditKeyPressed(EditKey key) {
    if (Component* c = focused_.Get())
        if (auto* r = dynamic_cast<TextInputReceiver*>(c)) r->OnEditKey(key);
}

void EventSystem::SetFocus(Component* receiver) {
    Component* old = focused_.Get();
    if (old == receiver) return;
    // A component that is not a TextInputReceiver clears the focus. The new focus is stored before
    // the old receiver is told, so focused() is already up to date in OnFocusLost.
    focused_ = receiver && dynamic_cast<TextInputReceiver*>(receiver) ? Ref<Component>(receiver)
                                                                      : Ref<Component>();
    if (old)
        if (auto* r = dynamic_cast<TextInputReceiver*>(old)) r->OnFocusLost();
}

}  // namespace Eng
