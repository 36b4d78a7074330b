// Forwarding input pointer events to the UI's event system.
#include "engine/ui/UiInput.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

namespace Eng {

void AttachUiPointerRouting(Engine& engine) {
    auto& events = Input::InputSystem::Instance().pointerEvents();
    const auto id = events.Add([](const Input::PointerEvent& e) {
        if (!Engine::TryCurrent()) return;
        EventSystem& ui = EventSystem::Current();
        switch (e.type) {
            case Input::PointerEvent::Type::Down: ui.PointerDown(e.position, e.pointerId); break;
            case Input::PointerEvent::Type::Move: ui.PointerMove(e.position, e.pointerId); break;
            case Input::PointerEvent::Type::Up: ui.PointerUp(e.position, e.pointerId); break;
            case Input::PointerEvent::Type::Cancel: ui.CancelPointer(e.pointerId); break;
        }
    });
    engine.AddShutdownAction([id] { Input::InputSystem::Instance().pointerEvents().Remove(id); });
}

}  // namespace Eng
