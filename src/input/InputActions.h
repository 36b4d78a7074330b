// The game's input actions: the embedded "InputActions" asset and its "Gameplay" map.
#pragma once

#include <optional>
#include <string_view>

#include "engine/input/InputActionAsset.h"

namespace Halvren::Input {

// Owns the asset; the action references stay valid as long as this object lives. Destroying
// it silences every action (no callbacks at all, not even cancellations). Main thread.
class InputActions {
public:
    // The embedded asset text in the input library's JSON format.
    static std::string_view EmbeddedText();

    // Builds the actions from the embedded text.
    InputActions();
    // Builds from another text of the same shape (tests). Throws Eng::Input::InputError when
    // the text cannot be read or the "Gameplay" map or one of its three actions is missing.
    explicit InputActions(std::string_view text);

    Eng::Input::InputActionAsset& asset() { return asset_; }
    Eng::Input::InputActionMap& gameplay() { return *gameplay_; }
    Eng::Input::InputAction& PointerMove() { return *pointerMove_; }
    Eng::Input::InputAction& Tap() { return *tap_; }
    Eng::Input::InputAction& Hold() { return *hold_; }

    // Indices of the control schemes, looked up by name on first use. Throws
    // Eng::Input::InputError when the asset has no scheme of that name.
    int TouchscreenSchemeIndex();
    int KeyboardMouseSchemeIndex();

    bool enabled() const { return asset_.enabled(); }
    void Enable() { asset_.Enable(); }
    // Cancels what is in progress (a press ends with its cancellation callbacks).
    void Disable() { asset_.Disable(); }

private:
    int SchemeIndex(std::optional<int>& cache, std::string_view name);

    Eng::Input::InputActionAsset asset_;
    Eng::Input::InputActionMap* gameplay_;
    Eng::Input::InputAction* pointerMove_;
    Eng::Input::InputAction* tap_;
    Eng::Input::InputAction* hold_;
    std::optional<int> touchscreenScheme_;
    std::optional<int> keyboardMouseScheme_;
};

}  // namespace Halvren::Input
