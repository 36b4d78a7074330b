// An input action: a named thing the player does, raised from the controls its bindings name.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputError.h"
#include "engine/input/InputInteraction.h"
#include "engine/input/ListenerList.h"

namespace Eng::Input {

class InputAction;
class InputActionMap;

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// Reads a control value as T (Vec2, float or bool); throws InputError when the control
// delivers another kind (a 2-vector from a button, say). `where` names the control.
namespace Detail {
Vec2 ReadVector2(const ControlValue& value, ControlType type, const std::string& where);
float ReadFloat(const ControlValue& value, ControlType type, const std::string& where);
}  // namespace Detail

// What a phase callback receives. It is valid for the duration of the call only; the values
// are those of the control that triggered the change, at that moment.
class CallbackContext {
public:
    InputAction& action() const { return *action_; }
    InputActionPhase phase() const { return phase_; }
    bool started() const { return phase_ == InputActionPhase::Started; }
    bool performed() const { return phase_ == InputActionPhase::Performed; }
    bool canceled() const { return phase_ == InputActionPhase::Canceled; }
    // Input time (seconds, the unscaled clock) of this change and of the start of the press.
    double time() const { return time_; }
    double startTime() const { return startTime_; }
    double duration() const { return time_ - startTime_; }
    const ControlRef& control() const { return control_; }
    std::string controlPath() const { return ControlDisplayPath(control_); }
    // The interaction that drove the change ("Tap", "Press"); empty for the default.
    std::string_view interaction() const { return interaction_; }

    template <typename T>
    T ReadValue() const {
        if constexpr (std::is_same_v<T, Vec2>) {
            return Detail::ReadVector2(value_, control_.type, controlPath());
        } else if constexpr (std::is_same_v<T, float>) {
            return Detail::ReadFloat(value_, control_.type, controlPath());
        } else if constexpr (std::is_same_v<T, bool>) {
            return ReadValueAsButton();
        } else {
            static_assert(!sizeof(T), "ReadValue supports Vec2, float and bool");
        }
    }
    bool ReadValueAsButton() const {
        return Detail::ReadFloat(value_, control_.type, controlPath()) >= kDefaultPressPoint;
    }

    CallbackContext(InputAction& action, InputActionPhase phase, double time, double startTime,
                    ControlRef control, ControlValue value, std::string_view interaction)
        : action_(&action), phase_(phase), time_(time), startTime_(startTime), control_(control),
          value_(value), interaction_(interaction) {}

private:
    InputAction* action_;
    InputActionPhase phase_;
    double time_;
    double startTime_;
    ControlRef control_;
    ControlValue value_;
    std::string_view interaction_;
};

// Owned by its InputActionMap; references to it stay valid as long as the map lives.
// The phase listeners run on the main thread during the input update, in subscription order
// over a copy of the list. A listener may enable or disable actions and maps; disabling an
// action that is in progress raises its cancelled listeners at once.
// When several controls are bound, the first to start an interaction drives the action until
// that interaction ends; a value action instead follows whichever bound control changed last.
class InputAction {
public:
    // Only the map can make the key: actions exist inside their map only.
    class ConstructionKey {
        friend class InputActionMap;
        ConstructionKey() = default;
    };
    InputAction(ConstructionKey, InputActionMap& map, std::string name, std::string id,
                InputActionType type, std::string expectedControlType, std::string interactions,
                bool initialStateCheck);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionType type() const { return type_; }
    // "Vector2", "Button"... as written in the asset; empty when any control goes.
    const std::string& expectedControlType() const { return expectedControlType_; }
    InputActionMap& actionMap() const { return map_; }
    std::vector<InputBinding> bindings() const;

    InputActionPhase phase() const { return phase_; }
    bool enabled() const { return phase_ != InputActionPhase::Disabled; }
    bool inProgress() const {
        return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    }

    ListenerList<const CallbackContext&>& started() { return started_; }
    ListenerList<const CallbackContext&>& performed() { return performed_; }
    ListenerList<const CallbackContext&>& canceled() { return canceled_; }

    // The current value of the driving control; zero while the action is not in progress.
    template <typename T>
    T ReadValue() const {
        if constexpr (std::is_same_v<T, Vec2>) {
            return Detail::ReadVector2(value_, valueType_, "action '" + name_ + "'");
        } else if constexpr (std::is_same_v<T, float>) {
            return Detail::ReadFloat(value_, valueType_, "action '" + name_ + "'");
        } else if constexpr (std::is_same_v<T, bool>) {
            return Detail::ReadFloat(value_, valueType_, "action '" + name_ + "'") >=
                   kDefaultPressPoint;
        } else {
            static_assert(!sizeof(T), "ReadValue supports Vec2, float and bool");
        }
    }

    void Enable();
    void Disable();

private:
    friend class InputActionMap;

    InputActionMap& map_;
    std::string name_;
    std::string id_;
    InputActionType type_;
    std::string expectedControlType_;
    std::string interactions_;
    bool initialStateCheck_;

    InputActionPhase phase_ = InputActionPhase::Disabled;
    int driver_ = -1;  // the binding state driving the action, -1 when none
    double startTime_ = 0.0;
    ControlValue value_;
    ControlType valueType_;
    bool pendingInitialCheck_ = false;
    std::vector<int> states_;
    std::vector<int> bindings_;  // indices into the map's bindings

    ListenerList<const CallbackContext&> started_;
    ListenerList<const CallbackContext&> performed_;
    ListenerList<const CallbackContext&> canceled_;
};

}  // namespace Eng::Input
