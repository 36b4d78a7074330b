// Interactions: how the presses and values of one bound control become action phases.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/input/InputControl.h"

namespace Eng::Input {

// The press point of buttons unless an interaction sets its own; a press counts as released
// below 75% of its press point, so that an analogue control does not flutter.
inline constexpr float kDefaultPressPoint = 0.5f;
inline constexpr float kReleaseFraction = 0.75f;
// How long a press may last and still be a tap, in seconds.
inline constexpr double kDefaultTapTime = 0.2;

enum class InteractionPhase { Waiting, Started, Performed };

// What an interaction sees and may do while it processes one control change or a timeout.
class InteractionContext {
public:
    virtual ~InteractionContext() = default;

    virtual ControlValue value() const = 0;
    virtual double time() const = 0;
    // When this interaction last went from waiting to started.
    virtual double startTime() const = 0;
    virtual InteractionPhase phase() const = 0;
    bool IsActuated(float threshold) const { return value().actuation() >= threshold; }

    // Phase requests. Performed from waiting goes through started first. Performed returns to
    // waiting after the callbacks; PerformedAndStayPerformed stays until cancelled.
    virtual void Started() = 0;
    virtual void Performed() = 0;
    virtual void PerformedAndStayPerformed() = 0;
    // Performed and staying so, without passing through started (pass-through actions).
    virtual void PerformedWithoutStart() = 0;
    virtual void Canceled() = 0;
    // Asks for OnTimeout once `seconds` after the start have passed without a new request.
    virtual void SetTimeout(double seconds) = 0;
};

class InputInteraction {
public:
    virtual ~InputInteraction() = default;
    // The name as written in the asset ("Tap"); empty for the built-in default behaviours.
    virtual std::string_view name() const = 0;
    virtual void Process(InteractionContext& context) = 0;
    virtual void OnTimeout(InteractionContext& context) { context.Canceled(); }
    // Back to the state of a fresh interaction (the action was disabled).
    virtual void Reset() {}
};

enum class InputActionType { Value, Button, PassThrough };

// Builds the interaction named by `text` ("Tap", "Tap(duration=0.3)", "Press(behavior=1)").
// Empty text gives the default behaviour of the action type. Throws InputError for an unknown
// interaction or a bad parameter, and for more than one interaction on one binding.
std::unique_ptr<InputInteraction> CreateInteraction(std::string_view text, InputActionType type);

}  // namespace Eng::Input
