// The analytics service's stand-in.
#include "sdk/analytics/AnalyticsService.h"

#include "engine/core/Log.h"

namespace Sdk {

namespace {

// Filters what callers log before it reaches the shared outbox. Both entry points run CheckName
// first, with their own length limit, and turn its non-empty reason into a warning. A refused
// event or property ends there, while a refused parameter costs only itself. What passes is stored
// through CurrentOutbox under this service's platform name and stamped with OutboxNow.
constexpr const char* kReservedPrefixes[] = {"firebase_", "google_", "ga_"};

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsNameCharacter(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// Returns the first rule broken, in the order tested. The empty test must come first because
// front() needs at least one character.
std::string Analytics::CheckName(const std::string& name, std::size_t maxLength) {
    if (name.empty()) return "the name is empty";
    if (name.size() > maxLength)
        return "the name is longer than " + std::to_string(maxLength) + " characters";
    if (!IsAsciiLetter(name.front())) return "the name must start with a letter";
    for (char c : name) {
        if (!IsNameCharacter(c)) return "the name may hold only letters, digits and underscores";
    }
    for (const char* prefix : kReservedPrefixes) {
        // rfind with position 0 can match only at the start, so "ga_x" is refused and "mega_x"
        // passes.
        if (name.rfind(prefix, 0) == 0)
            return std::string("the prefix \"") + prefix + "\" is reserved";
    }
    return {};
}

void Analytics::LogEvent(const std::string& name,
                         const std::vector<AnalyticsParameter>& parameters) {
    if (std::string why = CheckName(name, MaxNameLength); !why.empty()) {
        Eng::Log::Warning("Analytics: the event \"" + name + "\" was dropped: " + why);
        return;
    }
    std::vector<AnalyticsParameter> accepted;
    accepted.reserve(parameters.size());
    for (const AnalyticsParameter& parameter : parameters) {
        if (std::string why = CheckName(parameter.name, MaxNameLength); !why.empty()) {
            Eng::Log::Warning("Analytics: the parameter \"" + parameter.name +
                              "\" of the event \"" + name + "\" was left out: " + why);
            continue;
        }
        // Counts accepted parameters only, so badly named ones use up no place: 26 parameters with
        // one bad name among them still store 25 without this warning.
        if (accepted.size() == MaxParameters) {
            Eng::Log::Warning("Analytics: the event \"" + name + "\" has more than " +
                              std::to_string(MaxParameters) +
                              " parameters; the rest were left out");
            break;
        }
        accepted.push_back(parameter);
    }
    CurrentOutbox()->LogEvent(PlatformName, name, accepted, OutboxNow());
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (std::string why = CheckName(name, MaxUserPropertyNameLength); !why.empty()) {
        Eng::Log::Warning("Analytics: the user property \"" + name + "\" was not set: " + why);
        return;
    }
    // size() counts bytes, so a UTF-8 letter of two bytes counts twice. A value that is too long
    // is refused whole, not cut.
    if (value.size() > MaxUserPropertyValueLength) {
        Eng::Log::Warning("Analytics: the user property \"" + name +
                          "\" was not set: its value is longer than " +
                          std::to_string(MaxUserPropertyValueLength) + " characters");
        return;
    }
    CurrentOutbox()->SetUserProperty(PlatformName, name, value, OutboxNow());
}

}  // namespace Sdk
