// The error raised by the container and the signal bus: a failed lookup, a cycle, a misuse.
#pragma once

#include <stdexcept>
#include <string>

namespace Eng {

class DiError : public std::runtime_error {
public:
    explicit DiError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Eng
