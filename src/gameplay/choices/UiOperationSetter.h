// How an operation is written: its sign, and a sign with a number.
#pragma once

#include <cstdint>
#include <string>

#include "src/gameplay/choices/Operation.h"

namespace Eng {
class WorldText;
}

namespace Halvren::Mobrush::Choices {

// The signs are a fixed table (the settings' sign list is not read): "+", "-", "X" (the
// capital letter) and "÷" (U+00F7).
class UiOperationSetter {
public:
    UiOperationSetter() = delete;

    // Throws std::logic_error for a value outside 0 to 3.
    static const std::string& GetSign(Operation operation);
    // The sign immediately followed by the value in decimal: "+5", "X2".
    static std::string ValueText(Operation operation, std::int32_t value);
    static void SetValueAccordingToOperation(Eng::WorldText& text, Operation operation, std::int32_t value);
};

}  // namespace Halvren::Mobrush::Choices
