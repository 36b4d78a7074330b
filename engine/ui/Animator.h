// A small state animator: named parameters, named states and parameter-driven transitions.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace Eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

// From `from` (empty: from any state) to `to` once every condition holds (and, with
// hasExitTime, once the source state played `exitTime` of its length). Triggers used by a
// transition that fires are consumed.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

struct AnimatorStateDef {
    std::string name;
    float length = 1.0f;  // seconds of one play
    bool loop = true;
};

// The shared definition of an animator (made once by content, used by many objects).
struct AnimatorController {
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float defaultValue = 0.0f;
    };
    std::vector<Parameter> parameters;
    std::vector<AnimatorStateDef> states;  // the first is the entry state
    std::vector<AnimatorTransition> transitions;
};

// Parameters are addressed by name or by StringToHash(name). Without a controller any name may
// be set (the parameter comes into being); with one, names it does not declare are refused
// with a warning, as a designer's typo would be. Renderers and gameplay read the parameters
// and the current state; `onStateChanged` runs after the state changed (Play or a
// transition). Transitions are checked every frame in Update, in declaration order, at most
// one per frame.
class Animator : public Component {
public:
    static int StringToHash(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(int hash, bool value) { SetBool(hash, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    void SetFloat(int hash, float value) { SetFloat(hash, value, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
    void SetInteger(int hash, int value) { SetInteger(hash, value, {}); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
    void SetTrigger(int hash) { SetTrigger(hash, {}); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    // Whether a trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
    bool IsTriggerSet(int hash) const;
    bool HasParameter(std::string_view name) const;

    // Switches to a state at once (no transition), at a normalized time of its play.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // The current state's name (empty without states), and how far it has played (1 = one
    // full length).
    const std::string& currentState() const { return state_; }
    bool IsInState(std::string_view state) const { return state_ == state; }
    float normalizedTime() const { return normalizedTime_; }

    UiEvent<const std::string&>& onStateChanged() { return onStateChanged_; }

    void Update() override;

private:
    struct Value {
        AnimatorParameterType type;
        float number = 0.0f;  // floats, ints (exact up to 2^24) and bools / triggers (0 or 1)
        std::string name;
    };
    Value* Find(int hash, std::string_view name, AnimatorParameterType type);
    const Value* Get(int hash) const;
    void SetBool(int hash, bool value, std::string_view name);
    void SetFloat(int hash, float value, std::string_view name);
    void SetInteger(int hash, int value, std::string_view name);
    void SetTrigger(int hash, std::string_view name);
    bool Holds(const AnimatorCondition& condition) const;
    const AnimatorStateDef* StateDef(std::string_view name) const;
    void EnterState(const std::string& name, float normalizedTime);

    std::shared_ptr<const AnimatorController> controller_;
    std::unordered_map<int, Value> values_;
    std::string state_;
    float normalizedTime_ = 0.0f;
    float speed_ = 1.0f;
    UiEvent<const std::string&> onStateChanged_;
};

}  // namespace Eng
