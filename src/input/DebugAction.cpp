// Debug hot keys: the keyboard and mouse trigger tests.
#include "src/input/DebugAction.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace Halvren::Input {

// Polls the engine's device state to tell whether a debug hot key was hit in the current frame.
// The modifiers count while held, but the key or button itself counts only in the frame it goes
// down, so holding a combination triggers once.
bool KeyboardAction::IsTriggered() const {
    const Eng::Input::Keyboard& keyboard = Eng::Input::Devices().keyboard();
    return keyboard.altKey().isPressed() && keyboard.ctrlKey().isPressed() &&
           keyboard.key(Key()).wasPressedThisFrame();
}

void KeyboardAction::LogRun(std::string_view actionName) const {
    Eng::Log::Info("<color=cyan>HotKey '" + Eng::Input::KeyName(Key()) + "': " +
                   std::string(actionName) + " </color>");
}

bool MouseClickAction::IsTriggered() const {
    const Eng::Input::InputDevices& devices = Eng::Input::Devices();
    if (!devices.mouse().press().wasPressedThisFrame()) return false;
    for (const Eng::Input::Key key : Keys()) {
        // One key that is not held rejects the click; an empty list leaves the press alone to
        // decide.
        if (!devices.keyboard().key(key).isPressed()) return false;
    }
    return true;
}

bool LeftMouseClickAction::IsTriggered() const {
    return Eng::Input::Devices().mouse().leftButton().wasPressedThisFrame() &&
           MouseClickAction::IsTriggered();
}

}  // namespace Halvren::Input
