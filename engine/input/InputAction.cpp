// An input action: enabling, disabling and value reading.
#include "engine/input/InputAction.h"

#include "engine/input/ControlPath.h"
#include "engine/input/InputActionMap.h"

namespace Eng::Input {

namespace Detail {

Vec2 ReadVector2(const ControlValue& value, ControlType type, const std::string& where) {
    if (type != ControlType::Vector2) {
        throw InputError("cannot read a Vector2 from " + where + ", which gives a Button");
    }
    return value.vector;
}

float ReadFloat(const ControlValue& value, ControlType type, const std::string& where) {
    if (type != ControlType::Button) {
        throw InputError("cannot read a float from " + where + ", which gives a Vector2");
    }
    return value.actuation();
}

}  // namespace Detail

InputAction::InputAction(ConstructionKey, InputActionMap& map, std::string name, std::string id,
                         InputActionType type, std::string expectedControlType,
                         std::string interactions, bool initialStateCheck)
    : map_(map), name_(std::move(name)), id_(std::move(id)), type_(type),
      expectedControlType_(std::move(expectedControlType)), interactions_(std::move(interactions)),
      initialStateCheck_(initialStateCheck),
      valueType_(EqualsIgnoreCase(expectedControlType_, "Vector2") ? ControlType::Vector2
                                                                    : ControlType::Button) {}

std::vector<InputBinding> InputAction::bindings() const {
    std::vector<InputBinding> result;
    for (const int index : bindings_) result.push_back(map_.bindings_[static_cast<std::size_t>(index)]);
    return result;
}

void InputAction::Enable() {
    if (enabled()) return;
    phase_ = InputActionPhase::Waiting;
    // Value actions pick up a control that is already away from its default when enabled;
    // buttons wait for the next press unless the asset asks for the check.
    pendingInitialCheck_ = type_ == InputActionType::Value || initialStateCheck_;
    map_.ActionEnabled(*this);
}

void InputAction::Disable() {
    if (!enabled()) return;
    if (driver_ >= 0 && inProgress()) {
        const int driver = driver_;
        const auto& state = map_.states_[static_cast<std::size_t>(driver)];
        driver_ = -1;
        phase_ = InputActionPhase::Canceled;
        // NOTE: the phase is already "cancelled" so that a listener disabling the action again,
        // or the whole map, does not cancel twice.
        map_.Raise(*this, InputActionPhase::Canceled, state, map_.time());
    }
    if (phase_ == InputActionPhase::Disabled) return;  // a listener disabled it already
    phase_ = InputActionPhase::Disabled;
    driver_ = -1;
    value_ = {};
    pendingInitialCheck_ = false;
    map_.ResetStates(*this);
    map_.ActionDisabled(*this);
}

}  // namespace Eng::Input
