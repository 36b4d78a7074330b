// The interactions an asset may name ("Tap", "Press") and the default behaviours.
#include "engine/input/InputInteraction.h"

#include <charconv>
#include <map>
#include <vector>

#include "engine/input/ControlPath.h"

namespace Eng::Input {

namespace {

// Button action without an interaction: started and performed on press, cancelled on release.
class ButtonDefault final : public InputInteraction {
public:
    std::string_view name() const override { return ""; }
    // Keeps no state of its own: the phase in the context tells whether the press was already
    // delivered, so further changes while the button is held perform nothing.
    void Process(InteractionContext& context) override {
        if (context.phase() == InteractionPhase::Waiting) {
            if (context.IsActuated(kDefaultPressPoint)) context.PerformedAndStayPerformed();
        } else if (!context.IsActuated(kDefaultPressPoint * kReleaseFraction)) {
            context.Canceled();
        }
    }
};

// Value action without an interaction: performed on every change to a non-default value,
// cancelled when the value goes back to its default.
class ValueDefault final : public InputInteraction {
public:
    std::string_view name() const override { return ""; }
    // Compares with exact zero and uses no press point. The values (1,0), (2,0), (0,0) give
    // performed, performed, cancelled. A zero that arrives while still waiting does nothing, so
    // there is no cancel without an earlier perform.
    void Process(InteractionContext& context) override {
        if (context.value().vector != Vec2{0.0f, 0.0f}) {
            context.PerformedAndStayPerformed();
        } else if (context.phase() != InteractionPhase::Waiting) {
            context.Canceled();
        }
    }
};

// Pass-through action: performed on every change, never started, never cancelled by a value.
class PassThroughDefault final : public InputInteraction {
public:
    std::string_view name() const override { return ""; }
    // The phase is not consulted, so a change back to zero performs like any other.
    void Process(InteractionContext& context) override { context.PerformedWithoutStart(); }
};

// Performs on release if the press was short enough. The phase in the context tells whether a tap
// is running; waitingForRelease_ covers the time after a timeout, when the control is still held
// but the tap is over. With a duration of 0.2, a press at 1.0 released at 1.1 performs, while one
// still held when the timeout is handled is cancelled.
class TapInteraction final : public InputInteraction {
public:
    TapInteraction(double duration, float pressPoint) : duration_(duration), pressPoint_(pressPoint) {}
    std::string_view name() const override { return "Tap"; }

    void Process(InteractionContext& context) override {
        const bool released = !context.IsActuated(pressPoint_ * kReleaseFraction);
        // After a timeout the control is still down, and another change to it could otherwise
        // start a second tap. The release that ends this state only clears the flag and performs
        // nothing.
        if (waitingForRelease_) {
            if (released) waitingForRelease_ = false;
            return;
        }
        if (context.phase() == InteractionPhase::Waiting) {
            if (context.IsActuated(pressPoint_)) {
                context.Started();
                // The timeout counts from the start time, so a held control that sends no further
                // change still ends its tap.
                context.SetTimeout(duration_);
            }
        } else if (released) {
            // The time is checked here too, because a late release may be processed before the
            // timeout is. With a duration of 0.2, a release 0.25 after the start cancels; one
            // exactly at the limit still performs.
            if (context.time() - context.startTime() <= duration_) {
                context.Performed();
            } else {
                context.Canceled();
            }
        }
    }

    void OnTimeout(InteractionContext& context) override {
        // Held too long for a tap: cancelled now, and this press can no longer become one.
        waitingForRelease_ = true;
        // Comes after the flag is set, so that a Reset made while this call runs is not
        // overwritten.
        context.Canceled();
    }

    // Forgets a press that timed out, so the interaction no longer waits for its release.
    void Reset() override { waitingForRelease_ = false; }

private:
    // In seconds, measured from the start of the press.
    double duration_;
    float pressPoint_;
    bool waitingForRelease_ = false;
};

// Follows the press in down_ instead of the phase, with the behavior choosing what each edge
// reports. PressOnly performs on press and cancels on release, ReleaseOnly starts on press and
// performs on release, and PressAndRelease performs on both.
class PressInteraction final : public InputInteraction {
public:
    // The numbers are the ones written in the binding text, and CreateInteraction casts them
    // straight to this type, so they must not be renumbered.
    enum class Behavior { PressOnly = 0, ReleaseOnly = 1, PressAndRelease = 2 };

    PressInteraction(Behavior behavior, float pressPoint) : behavior_(behavior), pressPoint_(pressPoint) {}
    std::string_view name() const override { return "Press"; }

    void Process(InteractionContext& context) override {
        if (!down_) {
            if (!context.IsActuated(pressPoint_)) return;
            // Updated before the context is called, as is the release below, so that a Reset
            // during that call keeps its effect.
            down_ = true;
            if (behavior_ == Behavior::ReleaseOnly) {
                context.Started();
            } else {
                context.PerformedAndStayPerformed();
            }
            return;
        }
        // While held, changes are ignored until the actuation drops below the release threshold.
        if (context.IsActuated(pressPoint_ * kReleaseFraction)) return;
        down_ = false;
        if (behavior_ == Behavior::PressOnly) {
            context.Canceled();
        } else {
            context.Performed();
        }
    }

    void Reset() override { down_ = false; }

private:
    Behavior behavior_;
    float pressPoint_;
    bool down_ = false;
};

// Returns a view into the same characters, so it is valid only as long as the text is. Blank text
// gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Quotes the whole interaction text, so the message shows where a bad parameter stood. Since it
// never returns, callers need no value to go on with after an error.
[[noreturn]] void Fail(std::string_view text, std::string_view why) {
    throw InputError("interaction '" + std::string(text) + "': " + std::string(why));
}

double ParseNumber(std::string_view text, std::string_view key, std::string_view value) {
    double number = 0.0;
    const auto* end = value.data() + value.size();
    const auto result = std::from_chars(value.data(), end, number);
    // Requiring the whole value to be consumed rejects "0.3s", which would otherwise read as 0.3.
    // An empty value fails as well.
    if (result.ec != std::errc() || result.ptr != end) {
        Fail(text, "parameter '" + std::string(key) + "' is not a number: '" + std::string(value) + "'");
    }
    return number;
}

// "Tap(duration=0.3,pressPoint=0.5)" -> name "Tap", parameters by name.
std::pair<std::string_view, std::map<std::string, double>> Parse(std::string_view text) {
    std::map<std::string, double> parameters;
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos) return {text, parameters};
    if (text.back() != ')') Fail(text, "parameter list is not closed");
    const std::string_view name = Trim(text.substr(0, open));
    // Takes what lies between the parentheses. For "Tap(duration=0.3)" the opening one is at 3 and
    // the size is 17, so 12 characters from index 4 remain: "duration=0.3".
    std::string_view list = text.substr(open + 1, text.size() - open - 2);
    // A trailing comma is accepted because only blanks remain after it, but an empty entry between
    // two commas fails for lack of '='.
    while (!Trim(list).empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = Trim(list.substr(0, comma));
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) Fail(text, "parameter without a value: '" + std::string(item) + "'");
        const std::string key(Trim(item.substr(0, equals)));
        // A key repeated in the same spelling keeps its last value.
        parameters[key] = ParseNumber(text, key, Trim(item.substr(equals + 1)));
        if (comma == std::string_view::npos) break;
        list = list.substr(comma + 1);
    }
    return {name, parameters};
}

// Searches one by one because the map's own lookup is case-sensitive. The entry found is removed,
// so whatever is left after all calls is a parameter the interaction does not know. Two spellings
// such as "Duration" and "duration" are separate entries, and the second is left over.
double Take(std::map<std::string, double>& parameters, const std::string& key, double fallback) {
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (EqualsIgnoreCase(it->first, key)) {
            const double value = it->second;
            parameters.erase(it);
            return value;
        }
    }
    return fallback;
}

}  // namespace

// Splits the text at ';', then builds either the default for the action type or the one named
// interaction. Errors are thrown as InputError through Fail.
std::unique_ptr<InputInteraction> CreateInteraction(std::string_view text, InputActionType type) {
    std::vector<std::string_view> items;
    std::string_view rest = text;
    while (true) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view item = Trim(rest.substr(0, semicolon));
        // Blank entries are dropped, so "Tap;" still counts as a single interaction.
        if (!item.empty()) items.push_back(item);
        if (semicolon == std::string_view::npos) break;
        rest = rest.substr(semicolon + 1);
    }
    // The action type matters only here; a named interaction behaves the same for every type.
    if (items.empty()) {
        switch (type) {
            case InputActionType::Value: return std::make_unique<ValueDefault>();
            case InputActionType::Button: return std::make_unique<ButtonDefault>();
            case InputActionType::PassThrough: return std::make_unique<PassThroughDefault>();
        }
    }
    if (items.size() > 1) Fail(text, "only one interaction per binding is supported");

    auto [name, parameters] = Parse(items.front());
    std::unique_ptr<InputInteraction> interaction;
    if (EqualsIgnoreCase(name, "Tap")) {
        const double duration = Take(parameters, "duration", kDefaultTapTime);
        const double pressPoint = Take(parameters, "pressPoint", kDefaultPressPoint);
        if (duration <= 0.0) Fail(text, "duration must be positive");
        if (pressPoint <= 0.0) Fail(text, "pressPoint must be positive");
        interaction = std::make_unique<TapInteraction>(duration, static_cast<float>(pressPoint));
    } else if (EqualsIgnoreCase(name, "Press")) {
        const double behavior = Take(parameters, "behavior", 0.0);
        const double pressPoint = Take(parameters, "pressPoint", kDefaultPressPoint);
        // Compared before the cast to int, which would quietly turn 1.5 into 1.
        if (behavior != 0.0 && behavior != 1.0 && behavior != 2.0) Fail(text, "behavior must be 0, 1 or 2");
        if (pressPoint <= 0.0) Fail(text, "pressPoint must be positive");
        interaction = std::make_unique<PressInteraction>(
            static_cast<PressInteraction::Behavior>(static_cast<int>(behavior)),
            static_cast<float>(pressPoint));
    } else {
        Fail(text, "unknown interaction '" + std::string(name) + "'");
    }
    // Runs after either branch has taken its own parameters, so "Tap(behavior=0)" is refused
    // instead of being ignored.
    if (!parameters.empty()) Fail(text, "unknown parameter '" + parameters.begin()->first + "'");
    return interaction;
}

}  // namespace Eng::Input
