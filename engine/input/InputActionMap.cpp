// A named set of actions: binding resolution and the phase machine of its actions.
#include "engine/input/InputActionMap.h"

#include "engine/input/ControlPath.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputSystem.h"

namespace Eng::Input {

namespace {

bool IsVectorType(std::string_view type) { return EqualsIgnoreCase(type, "Vector2"); }

// These names all ask for a control that gives a single number, which is ControlType::Button here,
// so "Axis" accepts the same controls as "Key". An empty type is neither scalar nor vector and
// therefore accepts both kinds.
bool IsScalarType(std::string_view type) {
    for (const char* name : {"Button", "Key", "Axis", "Analog", "Digital", "Integer"}) {
        if (EqualsIgnoreCase(type, name)) return true;
    }
    return false;
}

std::string Describe(const InputActionMap& map, const InputBinding& binding) {
    return "input action map '" + map.name() + "', binding '" + binding.path + "' of action '" +
           binding.action + "'";
}

}  // namespace

// The interaction's view of one binding state while it processes.
class InputActionMap::StateContext final : public InteractionContext {
public:
    // Keeps the map and an index and looks the state up on each call, so an interaction that calls
    // Started() and then asks for phase() sees the new phase. The time is fixed for the whole
    // step.
    StateContext(InputActionMap& map, int index, double now) : map_(map), index_(index), now_(now) {}

    ControlValue value() const override { return state().value; }
    double time() const override { return now_; }
    double startTime() const override { return state().startTime; }
    InteractionPhase phase() const override { return state().phase; }
    void Started() override { map_.StateStarted(index_, now_); }
    // The flags are stay and throughStart. Performed() raises Started first if needed and falls
    // back to Waiting afterwards; the staying form remains Performed until canceled; the form
    // without start also stays, but skips the Started callback.
    void Performed() override { map_.StatePerformed(index_, now_, false, true); }
    void PerformedAndStayPerformed() override { map_.StatePerformed(index_, now_, true, true); }
    void PerformedWithoutStart() override { map_.StatePerformed(index_, now_, true, false); }
    void Canceled() override { map_.StateCanceled(index_, now_); }
    // The seconds count from the state's start time, not from this call. Starting or performing
    // clears the timeout, so an interaction has to set it after those calls.
    void SetTimeout(double seconds) override { map_.states_[static_cast<std::size_t>(index_)].timeout = seconds; }

private:
    const BindingState& state() const { return map_.states_[static_cast<std::size_t>(index_)]; }
    InputActionMap& map_;
    int index_;
    double now_;
};

InputActionMap::InputActionMap(ConstructionKey, std::string name, std::string id)
    : name_(std::move(name)), id_(std::move(id)) {}

// Unregisters by plain pointer, because shared_from_this can no longer be used once destruction
// has begun.
InputActionMap::~InputActionMap() {
    if (registered_) InputSystem::Instance().Unregister(this);
}

// Makes the actions first, then links each binding to its action and creates one state for each
// control its path names. States refer to actions and bindings by index, so these lists must keep
// their order afterwards. Any error discards the unfinished map.
std::shared_ptr<InputActionMap> InputActionMap::Create(std::string name, std::string id,
                                                       std::vector<ActionDef> actions,
                                                       std::vector<InputBinding> bindings) {
    // The map has to be owned by a shared pointer, since registering it with the input system uses
    // shared_from_this.
    auto map = std::make_shared<InputActionMap>(ConstructionKey{}, std::move(name), std::move(id));
    for (ActionDef& def : actions) {
        if (def.name.empty()) throw InputError("input action map '" + map->name_ + "': an action has no name");
        if (map->FindAction(def.name) != nullptr) {
            throw InputError("input action map '" + map->name_ + "': action '" + def.name +
                             "' is declared twice");
        }
        if (!def.expectedControlType.empty() && !IsVectorType(def.expectedControlType) &&
            !IsScalarType(def.expectedControlType)) {
            throw InputError("input action map '" + map->name_ + "', action '" + def.name +
                             "': unsupported control type '" + def.expectedControlType + "'");
        }
        map->actions_.push_back(std::make_unique<InputAction>(
            InputAction::ConstructionKey{}, *map, std::move(def.name), std::move(def.id), def.type,
            std::move(def.expectedControlType), std::move(def.interactions), def.initialStateCheck));
    }

    map->bindings_ = std::move(bindings);
    for (std::size_t b = 0; b < map->bindings_.size(); ++b) {
        const InputBinding& binding = map->bindings_[b];
        const std::string where = Describe(*map, binding);
        if (binding.isComposite || binding.isPartOfComposite) {
            throw InputError(where + ": composite bindings are not supported");
        }
        if (!binding.processors.empty()) throw InputError(where + ": processors are not supported");
        std::string_view actionName = binding.action;
        // The action may be written with its map: in map "Player", "Player/Jump" is cut at the
        // slash and leaves "Jump", while "Menu/Jump" is refused.
        if (const auto slash = actionName.find('/'); slash != std::string_view::npos) {
            if (!EqualsIgnoreCase(actionName.substr(0, slash), map->name_)) {
                throw InputError(where + ": the action belongs to another map");
            }
            actionName = actionName.substr(slash + 1);
        }
        InputAction* action = map->FindAction(actionName);
        if (action == nullptr) throw InputError(where + ": no such action in the map");

        std::vector<ControlRef> controls;
        std::string interactions = binding.interactions;
        if (!action->interactions_.empty()) {
            // The binding's interactions come before the action's: "Tap" on the binding and
            // "Press" on the action give "Tap;Press".
            interactions += (interactions.empty() ? "" : ";") + action->interactions_;
        }
        try {
            controls = ResolveControlPath(binding.path);
            // The result is thrown away. A path for a device the engine does not have yields no
            // controls, so the loop below never runs and this call is what still checks the
            // interaction text.
            CreateInteraction(interactions, action->type());  // fails early on a bad text
        } catch (const InputError& error) {
            throw InputError(where + ": " + error.what());
        }
        // Recorded even when no control was found, so that bindings() also lists the bindings that
        // cannot trigger.
        action->bindings_.push_back(static_cast<int>(b));
        for (const ControlRef& control : controls) {
            const std::string& expected = action->expectedControlType();
            if ((IsVectorType(expected) && control.type != ControlType::Vector2) ||
                (IsScalarType(expected) && control.type != ControlType::Button)) {
                throw InputError(where + ": the control gives a " +
                                 (control.type == ControlType::Vector2 ? "Vector2" : "Button") +
                                 " but the action expects " + expected);
            }
            BindingState state;
            state.binding = static_cast<int>(b);
            for (std::size_t a = 0; a < map->actions_.size(); ++a) {
                if (map->actions_[a].get() == action) state.action = static_cast<int>(a);
            }
            state.control = control;
            // Each control gets its own interaction object, because an interaction is reset and
            // processed per state; a shared one would mix the progress of two controls.
            state.interaction = CreateInteraction(interactions, action->type());
            action->states_.push_back(static_cast<int>(map->states_.size()));
            map->states_.push_back(std::move(state));
        }
    }
    return map;
}

std::vector<InputAction*> InputActionMap::actions() const {
    std::vector<InputAction*> result;
    for (const auto& action : actions_) result.push_back(action.get());
    return result;
}

// Goes through all names, ignoring case, before any id, so a name wins over another action's equal
// id. Ids must match exactly.
InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
    for (const auto& action : actions_) {
        if (EqualsIgnoreCase(action->name(), nameOrId)) return action.get();
    }
    for (const auto& action : actions_) {
        if (!action->id().empty() && action->id() == nameOrId) return action.get();
    }
    return nullptr;
}

InputAction& InputActionMap::GetAction(std::string_view nameOrId) const {
    InputAction* action = FindAction(nameOrId);
    if (action == nullptr) {
        throw InputError("input action map '" + name_ + "' has no action '" + std::string(nameOrId) + "'");
    }
    return *action;
}

void InputActionMap::Enable() {
    for (const auto& action : actions_) action->Enable();
}

// Actions are disabled one after another, so a cancellation listener of the first can still see
// later ones enabled. Actions that are already disabled are left alone.
void InputActionMap::Disable() {
    for (const auto& action : actions_) action->Disable();
}

// Listeners are cleared before the action is disabled, because Disable raises Canceled for an
// action in progress and that must reach nobody. Disabling the last enabled action also
// unregisters the map.
void InputActionMap::Detach() {
    for (const auto& action : actions_) {
        action->started_.Clear();
        action->performed_.Clear();
        action->canceled_.Clear();
        action->Disable();
    }
}

double InputActionMap::time() const { return InputSystem::Instance().time(); }

// Counts enabled actions so that the map is registered while at least one is enabled: with two
// actions, the first Enable registers and the second only raises the count to 2.
// InputAction::Enable returns early for an enabled action, which keeps the count right.
void InputActionMap::ActionEnabled(InputAction&) {
    if (++enabledActions_ == 1 && !registered_) {
        registered_ = true;
        InputSystem::Instance().Register(shared_from_this());
    }
}

void InputActionMap::ActionDisabled(InputAction&) {
    if (--enabledActions_ == 0 && registered_) {
        registered_ = false;
        InputSystem::Instance().Unregister(this);
    }
}

// Called while an action is being disabled. Without it a state left in Started or Performed would
// ignore the next StateStarted after the action is enabled again. It raises nothing; the
// cancellation has been raised before.
void InputActionMap::ResetStates(InputAction& action) {
    for (const int index : action.states_) {
        BindingState& state = states_[static_cast<std::size_t>(index)];
        state.interaction->Reset();
        state.phase = InteractionPhase::Waiting;
        state.timeout.reset();
        state.value = {};
    }
}

// A timeout runs only while its interaction is under way. With a start at 1.0 and a timeout of
// 0.5, an update at 1.5 does nothing, since 0.5 is not above 0.5, and one at 1.75 fires.
void InputActionMap::ProcessTimeouts(double now) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        BindingState& state = states_[i];
        if (!state.timeout || state.phase == InteractionPhase::Waiting) continue;
        if (!actions_[static_cast<std::size_t>(state.action)]->enabled()) continue;
        // Same comparison as a release's "within the time" test, so both agree at the edge.
        if (now - state.startTime > *state.timeout) {
            // Cleared before the call so that it fires once, and so that a new timeout set by the
            // interaction in OnTimeout is kept.
            state.timeout.reset();
            StateContext context(*this, static_cast<int>(i), now);
            state.interaction->OnTimeout(context);
        }
    }
}

// Feeds controls that are already away from zero to newly enabled actions, as if they had just
// changed.
void InputActionMap::ProcessInitialChecks(const InputDevices& devices, double now) {
    for (const auto& action : actions_) {
        if (!action->pendingInitialCheck_ || !action->enabled()) continue;
        // Cleared before processing: the check runs once per enabling, and a listener that
        // disables and enables the action again can request a new one.
        action->pendingInitialCheck_ = false;
        // Controls of the pointer used last go first, and a value takes only the first control
        // that is away from its default: the pointer's position is where the pointer is, not
        // where an unused one was left.
        std::vector<int> order;
        for (const int index : action->states_) {
            if (states_[static_cast<std::size_t>(index)].control.device == devices.pointer().kind()) {
                order.push_back(index);
            }
        }
        for (const int index : action->states_) {
            if (states_[static_cast<std::size_t>(index)].control.device != devices.pointer().kind()) {
                order.push_back(index);
            }
        }
        for (const int index : order) {
            // Tested before each control because a listener run by the previous one may have
            // disabled the action.
            if (!action->enabled()) break;
            // If the mouse was used last and rests at (120, 80) while the touch screen holds (40,
            // 60), the mouse goes first; once it has put the action in progress, the touch
            // position is not read. Other action types try every control.
            if (action->type_ == InputActionType::Value && action->inProgress()) break;
            BindingState& state = states_[static_cast<std::size_t>(index)];
            const ControlValue value = devices.ReadControl(state.control);
            if (value.vector == Vec2{0.0f, 0.0f}) continue;
            state.value = value;
            Process(index, now);
        }
    }
}

// One control may be bound to several actions, so the search goes on after a match. The enabled
// test is made at each state, because a listener of an earlier one may have disabled a later
// action.
void InputActionMap::ProcessChange(const ControlChange& change, double now) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        BindingState& state = states_[i];
        if (!(state.control == change.control)) continue;
        if (!actions_[static_cast<std::size_t>(state.action)]->enabled()) continue;
        state.value = change.value;
        Process(static_cast<int>(i), now);
    }
}

void InputActionMap::Process(int stateIndex, double now) {
    BindingState& state = states_[static_cast<std::size_t>(stateIndex)];
    InputAction& action = *actions_[static_cast<std::size_t>(state.action)];
    // The driver's new value is stored before the interaction runs, so the action's ReadValue is
    // current even if the interaction raises nothing for this change.
    if (action.driver_ == stateIndex) action.value_ = state.value;
    StateContext context(*this, stateIndex, now);
    state.interaction->Process(context);
}

// Keeps two phases apart: the state's own, which follows its control, and the action's, which
// follows the driving state. A second control pressed meanwhile is still tracked from Waiting to
// Started, but raises nothing.
void InputActionMap::StateStarted(int stateIndex, double now) {
    BindingState& state = states_[static_cast<std::size_t>(stateIndex)];
    if (state.phase != InteractionPhase::Waiting) return;
    state.phase = InteractionPhase::Started;
    state.startTime = now;
    state.timeout.reset();
    InputAction& action = *actions_[static_cast<std::size_t>(state.action)];
    if (action.phase_ != InputActionPhase::Waiting) return;  // driven by another control
    // The action is fully updated before listeners run, so that they can read its phase and value,
    // or disable it.
    action.driver_ = stateIndex;
    action.phase_ = InputActionPhase::Started;
    action.startTime_ = now;
    action.value_ = state.value;
    action.valueType_ = state.control.type;
    Raise(action, InputActionPhase::Started, state, now);
}

// Performs one state and, if it drives the action, the action too. Coming from Waiting with
// throughStart, it raises Started and Performed at the same time value.
void InputActionMap::StatePerformed(int stateIndex, double now, bool stay, bool throughStart) {
    BindingState& state = states_[static_cast<std::size_t>(stateIndex)];
    InputAction& action = *actions_[static_cast<std::size_t>(state.action)];
    if (state.phase == InteractionPhase::Waiting) {
        if (throughStart) {
            StateStarted(stateIndex, now);
            // A Started listener may have disabled the action, which puts the state back to
            // Waiting; Performed must not follow then. The state is tested as well, in case the
            // listener enabled the action again.
            if (!action.enabled() || state.phase == InteractionPhase::Waiting) return;
        } else {
            state.startTime = now;
        }
    }
    state.phase = stay ? InteractionPhase::Performed : InteractionPhase::Waiting;
    state.timeout.reset();

    // Reached without a driver when the start was skipped, or when this control started while
    // another was driving and that one has since ended. The action's start time is then now, not
    // the moment this control was pressed.
    if (action.driver_ < 0 && action.phase_ == InputActionPhase::Waiting) {
        action.driver_ = stateIndex;
        action.startTime_ = now;
    } else if (action.driver_ != stateIndex && action.type_ == InputActionType::Value &&
               action.inProgress()) {
        // A value follows the control that moved last (a mouse and a touch screen both
        // feeding one position, say).
        action.driver_ = stateIndex;
    }
    // For an action that is not a Value, a control other than the driver has changed its own phase
    // above and goes no further.
    if (action.driver_ != stateIndex) return;
    action.value_ = state.value;
    action.valueType_ = state.control.type;
    action.phase_ = InputActionPhase::Performed;
    Raise(action, InputActionPhase::Performed, state, now);
    // A single performance ends without a Canceled callback, and the value is zeroed only after
    // the listeners have read it. Both tests are needed because a listener may have disabled the
    // action or let another control take over.
    if (!stay && action.enabled() && action.driver_ == stateIndex) {
        action.phase_ = InputActionPhase::Waiting;
        action.driver_ = -1;
        action.value_ = {};
    }
}

void InputActionMap::StateCanceled(int stateIndex, double now) {
    BindingState& state = states_[static_cast<std::size_t>(stateIndex)];
    // A state that performed once and went back to Waiting has nothing to cancel, so releasing its
    // control later raises nothing.
    if (state.phase == InteractionPhase::Waiting) return;
    state.phase = InteractionPhase::Waiting;
    state.timeout.reset();
    InputAction& action = *actions_[static_cast<std::size_t>(state.action)];
    // When a Value action has moved on to another control, the end of the former driver does not
    // cancel it.
    if (action.driver_ != stateIndex) return;
    // Canceled does not count as in progress, so a listener that disables the action here causes
    // no second cancellation. The driver is released only after the callbacks.
    action.phase_ = InputActionPhase::Canceled;
    action.value_ = state.value;
    Raise(action, InputActionPhase::Canceled, state, now);
    if (action.enabled() && action.driver_ == stateIndex) {
        action.phase_ = InputActionPhase::Waiting;
        action.driver_ = -1;
        action.value_ = {};
    }
}

void InputActionMap::Raise(InputAction& action, InputActionPhase phase, const BindingState& state,
                           double now) {
    // The context takes its value from the state and its start time from the action. If a Value
    // action changes drivers while in progress, duration() therefore still counts from when the
    // action began.
    const CallbackContext context(action, phase, now, action.startTime_, state.control, state.value,
                                  state.interaction->name());
    switch (phase) {
        case InputActionPhase::Started: action.started_(context); break;
        case InputActionPhase::Performed: action.performed_(context); break;
        case InputActionPhase::Canceled: action.canceled_(context); break;
        default: break;
    }
}

}  // namespace Eng::Input
