// Test harness with the input system joined to the frame loop, and a recorder of action phases.
#pragma once

#include <string>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputHooks.h"
#include "engine/input/InputSystem.h"
#include "tests/support/EngineHarness.h"

namespace Eng::Testing {

// Devices start released and empty; what a test feeds is applied by the next frame.
class InputHarness : public EngineHarness {
public:
    explicit InputHarness(HarnessOptions options = {}) : EngineHarness(options) {
        Input::AttachInput(engine());
    }

    Input::InputDevices& devices() { return Input::Devices(); }
    Input::Mouse& mouse() { return devices().mouse(); }
    Input::Touchscreen& touch() { return devices().touchscreen(); }
    Input::Keyboard& keyboard() { return devices().keyboard(); }
};

// Records "<action> started|performed|canceled" lines in the order the callbacks ran.
class PhaseRecorder {
public:
    void Watch(Input::InputAction& action) {
        const std::string name = action.name();
        action.started().Add([this, name](const Input::CallbackContext&) { lines.push_back(name + " started"); });
        action.performed().Add([this, name](const Input::CallbackContext&) { lines.push_back(name + " performed"); });
        action.canceled().Add([this, name](const Input::CallbackContext&) { lines.push_back(name + " canceled"); });
    }
    std::vector<std::string> lines;
};

}  // namespace Eng::Testing
