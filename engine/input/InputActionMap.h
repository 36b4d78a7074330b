// A named set of actions with their bindings, enabled and disabled together.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputInteraction.h"

namespace Eng::Input {

class InputDevices;

// Made by InputActionAsset (always owned through a shared_ptr, so that an update that is
// delivering its events keeps it alive even if its owner lets go during a callback).
// An enabled map receives the input updates of the InputSystem; its actions' listeners run
// on the main thread. Maps are enabled, disabled and changed on the main thread only.
class InputActionMap : public std::enable_shared_from_this<InputActionMap> {
public:
    struct ActionDef {
        std::string name;
        std::string id;
        InputActionType type = InputActionType::Value;
        std::string expectedControlType;
        std::string interactions;
        bool initialStateCheck = false;
    };

    // Resolves every binding to its controls and interactions. Throws InputError naming the
    // map, the action and the binding for an unknown action, path or interaction, a control of
    // the wrong type, and for composite bindings and processors, which are not supported.
    static std::shared_ptr<InputActionMap> Create(std::string name, std::string id,
                                                  std::vector<ActionDef> actions,
                                                  std::vector<InputBinding> bindings);
    // Only Create can make the key, so maps are always owned by a shared_ptr.
    class ConstructionKey {
        friend class InputActionMap;
        ConstructionKey() = default;
    };
    InputActionMap(ConstructionKey, std::string name, std::string id);
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }
    std::vector<InputAction*> actions() const;

    // By name (without regard to case) or id; null when there is none.
    InputAction* FindAction(std::string_view nameOrId) const;
    // As FindAction, but throws InputError naming the map when there is none.
    InputAction& GetAction(std::string_view nameOrId) const;

    // True while any of its actions is enabled.
    bool enabled() const { return enabledActions_ > 0; }
    void Enable();
    // Cancels every action in progress (its cancelled listeners run), then disables.
    void Disable();

private:
    friend class InputAction;
    friend class InputSystem;
    friend class InputActionAsset;
    class StateContext;

    // One bound control of one binding, with its own interaction and phase.
    struct BindingState {
        int binding = 0;
        int action = 0;
        ControlRef control;
        std::unique_ptr<InputInteraction> interaction;
        InteractionPhase phase = InteractionPhase::Waiting;
        double startTime = 0.0;
        std::optional<double> timeout;  // seconds after startTime
        ControlValue value;
    };


    // The owner let go: drop every listener and disable without callbacks, so that an update
    // still holding the map delivers nothing more.
    void Detach();
    double time() const;

    void ActionEnabled(InputAction& action);
    void ActionDisabled(InputAction& action);
    void ResetStates(InputAction& action);

    // Input update steps, called by the InputSystem.
    void ProcessTimeouts(double now);
    void ProcessInitialChecks(const InputDevices& devices, double now);
    void ProcessChange(const ControlChange& change, double now);
    void Process(int stateIndex, double now);

    // Phase requests of a binding state's interaction.
    void StateStarted(int stateIndex, double now);
    void StatePerformed(int stateIndex, double now, bool stay, bool throughStart);
    void StateCanceled(int stateIndex, double now);
    void Raise(InputAction& action, InputActionPhase phase, const BindingState& state, double now);

    std::string name_;
    std::string id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
    std::vector<BindingState> states_;
    int enabledActions_ = 0;
    bool registered_ = false;
};

}  // namespace Eng::Input
