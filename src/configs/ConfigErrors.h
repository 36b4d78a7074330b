// Error kinds of the configuration subsystem and the text form written to the log.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Vorn::Configs {

// A required argument was none; the text names the parameter.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& parameter)
        : std::invalid_argument("Value cannot be null. (Parameter '" + parameter + "')") {}
};

// An argument of the wrong kind; the parameter name is appended when given.
class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const std::string& message, const std::string& parameter = "")
        : std::invalid_argument(parameter.empty() ? message
                                                  : message + " (Parameter '" + parameter + "')") {}
};

// A source has nothing under the asked key.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A collaborator that must be set was not.
class NullReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A call made in a state that does not allow it.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class NotImplementedError : public std::logic_error {
public:
    NotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
};

// A failure with a message of its own that carries the failure that caused it. Thrown with
// std::throw_with_nested, so the cause is reachable through std::rethrow_if_nested.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when `error`, or any failure nested in it, is of type E.
template <class E>
bool HasCause(const std::exception& error) {
    if (dynamic_cast<const E*>(&error) != nullptr) return true;
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        return HasCause<E>(inner);
    } catch (...) {
    }
    return false;
}

}  // namespace Vorn::Configs
