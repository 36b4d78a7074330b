// The four operations a choice can carry.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/EnumNames.h"

namespace Halvren::Mobrush::Choices {

// 32-bit. Plus and Multiply are positive: they grow the crowd of whoever picks them; Subtract
// and Divide are negative: they shrink the other crowd.
enum class Operation : std::int32_t {
    Plus = 0,
    Subtract = 1,
    Multiply = 2,
    Divide = 3,
};

// The value with bit 1 cleared is 0.
constexpr bool IsPositive(Operation operation) { return (static_cast<std::int32_t>(operation) & ~2) == 0; }

// Reads an operation from settings JSON: its name ("Plus") or its value (0).
Operation OperationFromJson(const nlohmann::json& json);

}  // namespace Halvren::Mobrush::Choices

template <>
struct Eng::EnumNames<Halvren::Mobrush::Choices::Operation> {
    using Operation = Halvren::Mobrush::Choices::Operation;
    static constexpr std::pair<Operation, std::string_view> kNames[] = {
        {Operation::Plus, "Plus"},
        {Operation::Subtract, "Subtract"},
        {Operation::Multiply, "Multiply"},
        {Operation::Divide, "Divide"},
    };
};
