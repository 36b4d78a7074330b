// The error of the input system: an action asset, a binding path or a value read that fails.
#pragma once

#include <stdexcept>

namespace Eng::Input {

// The message says what failed and where (asset, map, action, binding).
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Eng::Input
