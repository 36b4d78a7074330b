// Forwarding input pointer events to the UI's event system.
#include "engine/ui/UiInput.h"

#include <optional>

#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

namespace Eng {

namespace {

// Connects the input system's pointer, text and key signals to the event system through listeners
// that forward each one. Both attach functions keep the ids of the listeners they add and leave
// their removal to the engine's shutdown actions. The listeners capture nothing and look up the
// engine and the event system on each call, so they hold no reference to either.
std::optional<EditKey> EditKeyOf(Input::Key key) {
    switch (key) {
        case Input::Key::Backspace: return EditKey::Backspace;
        case Input::Key::Delete: return EditKey::Delete;
        case Input::Key::Enter: return EditKey::Enter;
        case Input::Key::Escape: return EditKey::Escape;
        case Input::Key::LeftArrow: return EditKey::Left;
        case Input::Key::RightArrow: return EditKey::Right;
        case Input::Key::Home: return EditKey::Home;
        case Input::Key::End: return EditKey::End;
        // Other keys have no editing meaning, and the key listener drops them; typed characters
        // arrive through textInput instead.
        default: return std::nullopt;
    }
}

}  // namespace

void AttachUiPointerRouting(Engine& engine) {
    auto& events = Input::InputSystem::Instance().pointerEvents();
    const auto id = events.Add([](const Input::PointerEvent& e) {
        // With no current engine the event is dropped before an event system is asked for.
        if (!Engine::TryCurrent()) return;
        EventSystem& ui = EventSystem::Current();
        switch (e.type) {
            case Input::PointerEvent::Type::Down: ui.PointerDown(e.position, e.pointerId); break;
            case Input::PointerEvent::Type::Move: ui.PointerMove(e.position, e.pointerId); break;
            case Input::PointerEvent::Type::Up: ui.PointerUp(e.position, e.pointerId); break;
            case Input::PointerEvent::Type::Cancel: ui.CancelPointer(e.pointerId); break;
        }
    });
    // The id is captured by value because the action runs after this function has returned.
    engine.AddShutdownAction([id] { Input::InputSystem::Instance().pointerEvents().Remove(id); });
}

void AttachUiKeyboardRouting(Engine& engine) {
    auto& input = Input::InputSystem::Instance();
    // NOTE: TryCurrent, not Current: typing alone is no reason to create an event system.
    const auto text = input.textInput().Add([](const std::string& typed) {
        if (!Engine::TryCurrent()) return;
        if (EventSystem* ui = EventSystem::TryCurrent()) ui->TextInput(typed);
    });
    const auto keys = input.keyPresses().Add([](Input::Key key) {
        if (!Engine::TryCurrent()) return;
        const auto edit = EditKeyOf(key);
        if (EventSystem* ui = EventSystem::TryCurrent(); ui && edit) ui->EditKeyPressed(*edit);
    });
    engine.AddShutdownAction([text, keys] {
        Input::InputSystem::Instance().textInput().Remove(text);
        Input::InputSystem::Instance().keyPresses().Remove(keys);
    });
}

}  // namespace Eng
