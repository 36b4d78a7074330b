// Operations read from settings.
#include "src/gameplay/choices/Operation.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace Halvren::Mobrush::Choices {

// Turns a settings value into an operation, by name for a string and by number otherwise, and
// throws for anything outside the four.
Operation OperationFromJson(const nlohmann::json& json) {
    if (json.is_string()) {
        const auto name = json.get<std::string>();
        if (auto operation = Eng::EnumFromName<Operation>(name)) return *operation;
        throw std::invalid_argument("'" + name + "' is not an operation (Plus, Subtract, Multiply, Divide)");
    }
    const int value = json.get<int>();
    // Checked before the cast, which would accept any integer and yield an operation with no name.
    if (value < 0 || value > 3) throw std::invalid_argument(std::to_string(value) + " is not an operation (0 to 3)");
    return static_cast<Operation>(value);
}

}  // namespace Halvren::Mobrush::Choices
