// Animator parameters, states and transitions.
#include "engine/ui/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Eng {

namespace {

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    // FNV-1a, 32 bits: stable across runs and builds, so hashes may be computed once per class.
    std::uint32_t h = 2166136261u;
    // Bytes are taken as unsigned: a sign-extended byte above 127 would flip the upper bits of the
    // hash and change the result between platforms.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The same 32 bits seen as an int, so a valid hash may well be negative.
    return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Values set by code before this call are lost, so parameters have to be set after the
    // controller. Clearing the state name makes the entry state count as a change, so listeners
    // run even if the old state had the same name.
    values_.clear();
    state_.clear();
    normalizedTime_ = 0.0f;
    if (!controller_) return;
    for (const auto& p : controller_->parameters)
        values_[StringToHash(p.name)] = Value{p.type, p.defaultValue, p.name};
    // Comes after the parameters are filled in, so a listener already reads their default values.
    if (!controller_->states.empty()) EnterState(controller_->states.front().name, 0.0f);
}

// Shared lookup of the setters. Null means the parameter is undeclared or of another type; the
// setter then leaves everything as it was.
Animator::Value* Animator::Find(int hash, std::string_view name, AnimatorParameterType type) {
    auto it = values_.find(hash);
    if (it == values_.end()) {
        if (controller_) {
            Log::Warning("Animator on '" + gameObject().name() + "': no parameter '" +
                         (name.empty() ? std::to_string(hash) : std::string(name)) + "'");
            return nullptr;
        }
        // Without a controller the first setter fixes the type: SetFloat on a name first used with
        // SetBool is refused below.
        it = values_.emplace(hash, Value{type, 0.0f, std::string(name)}).first;
    }
    Value& v = it->second;
    // A parameter first set by hash has no name yet; the first call by name supplies it, so later
    // warnings can show it instead of the number.
    if (v.name.empty() && !name.empty()) v.name = std::string(name);
    if (v.type != type) {
        Log::Warning("Animator on '" + gameObject().name() + "': parameter '" +
                     (v.name.empty() ? std::to_string(hash) : v.name) + "' is a " +
                     TypeName(v.type) + ", not a " + TypeName(type));
        return nullptr;
    }
    return &v;
}

// Reading neither creates a parameter, nor warns, nor checks the type, so the getters fall back to
// false or 0 for an unknown hash.
const Animator::Value* Animator::Get(int hash) const {
    auto it = values_.find(hash);
    return it == values_.end() ? nullptr : &it->second;
}

void Animator::SetBool(int hash, bool value, std::string_view name) {
    if (Value* v = Find(hash, name, AnimatorParameterType::Bool)) v->number = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(int hash) const {
    const Value* v = Get(hash);
    return v && v->number != 0.0f;
}

void Animator::SetFloat(int hash, float value, std::string_view name) {
    if (Value* v = Find(hash, name, AnimatorParameterType::Float)) v->number = value;
}

float Animator::GetFloat(int hash) const {
    const Value* v = Get(hash);
    return v ? v->number : 0.0f;
}

void Animator::SetInteger(int hash, int value, std::string_view name) {
    if (Value* v = Find(hash, name, AnimatorParameterType::Int))
        v->number = static_cast<float>(value);
}

int Animator::GetInteger(int hash) const {
    const Value* v = Get(hash);
    // Rounds to the nearest integer, halves away from zero: a float parameter of 2.5 reads as 3,
    // where a plain cast would give 2.
    return v ? static_cast<int>(std::lround(v->number)) : 0;
}

// The trigger stays set until a transition that names it fires or ResetTrigger runs. Setting it
// twice before that counts once.
void Animator::SetTrigger(int hash, std::string_view name) {
    if (Value* v = Find(hash, name, AnimatorParameterType::Trigger)) v->number = 1.0f;
}

void Animator::ResetTrigger(int hash) {
    auto it = values_.find(hash);
    if (it != values_.end() && it->second.type == AnimatorParameterType::Trigger)
        it->second.number = 0.0f;
}

bool Animator::IsTriggerSet(int hash) const {
    const Value* v = Get(hash);
    return v && v->type == AnimatorParameterType::Trigger && v->number != 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
    return values_.count(StringToHash(name)) != 0;
}

// The pointer leads into the controller's own list, so it must not be kept beyond a SetController.
const AnimatorStateDef* Animator::StateDef(std::string_view name) const {
    if (!controller_) return nullptr;
    for (const auto& s : controller_->states)
        if (s.name == name) return &s;
    return nullptr;
}

// State and time are stored before the event runs, so listeners see the new state. Entering the
// current state again only moves its time and runs no event.
void Animator::EnterState(const std::string& name, float normalizedTime) {
    const bool changed = state_ != name;
    state_ = name;
    normalizedTime_ = normalizedTime;
    if (changed) onStateChanged_.Invoke(state_);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (controller_ && !StateDef(state)) {
        Log::Warning("Animator on '" + gameObject().name() + "': no state '" +
                     std::string(state) + "'");
        return;
    }
    EnterState(std::string(state), normalizedTime);
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const Value* v = Get(StringToHash(c.parameter));
    // An unknown parameter fails the condition in every mode, IfNot and NotEqual included.
    if (!v) return false;
    switch (c.mode) {
        case AnimatorCondition::Mode::If: return v->number != 0.0f;
        case AnimatorCondition::Mode::IfNot: return v->number == 0.0f;
        case AnimatorCondition::Mode::Greater: return v->number > c.threshold;
        case AnimatorCondition::Mode::Less: return v->number < c.threshold;
        case AnimatorCondition::Mode::Equals: return v->number == c.threshold;
        case AnimatorCondition::Mode::NotEqual: return v->number != c.threshold;
    }
    return false;
}

void Animator::Update() {
    const AnimatorStateDef* def = StateDef(state_);
    // An unknown state, or one whose length is not positive, plays as if it lasted one second,
    // which also avoids dividing by zero.
    const float length = def && def->length > 0.0f ? def->length : 1.0f;
    normalizedTime_ += static_cast<float>(Time::deltaTime()) * speed_ / length;
    // Only a state that does not loop stops at 1, so an exit time above 1 is never reached there.
    // A looping state counts on: 2.5 is halfway through its third play.
    if (def && !def->loop) normalizedTime_ = std::min(normalizedTime_, 1.0f);
    if (!controller_) return;

    for (const auto& t : controller_->transitions) {
        if (t.to == state_ && t.from.empty()) continue;  // "any state" does not re-enter itself
        if (!t.from.empty() && t.from != state_) continue;
        if (t.hasExitTime && normalizedTime_ < t.exitTime) continue;
        // Stays true for an empty condition list, so such a transition depends on its source state
        // and exit time alone.
        bool all = true;
        for (const auto& c : t.conditions) all = all && Holds(c);
        if (!all) continue;
        // Triggers are cleared only once all conditions hold, so a transition that fails leaves
        // them set. Clearing before EnterState keeps a trigger that a listener sets again.
        for (const auto& c : t.conditions) {
            auto it = values_.find(StringToHash(c.parameter));
            if (it != values_.end() && it->second.type == AnimatorParameterType::Trigger)
                it->second.number = 0.0f;
        }
        EnterState(t.to, 0.0f);
        // The loop must not go on after EnterState: a listener may have called SetController and
        // so released the transitions being walked.
        break;
    }
}

}  // namespace Eng
