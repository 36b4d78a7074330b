// Writing operations.
#include "src/gameplay/choices/UiOperationSetter.h"

#include <array>
#include <stdexcept>

#include "engine/ui/WorldText.h"

namespace Halvren::Mobrush::Choices {

// Turns an operation into its sign through a table indexed by the enum's numeric value, puts the
// number behind it and hands the string to a world text. The table's order must follow the
// numbering of Operation.
const std::string& UiOperationSetter::GetSign(Operation operation) {
    static const std::array<std::string, 4> kSigns{"+", "-", "X", "\u00F7"};
    const auto index = static_cast<std::int32_t>(operation);
    // Checked while still signed, so a negative value is refused before the cast could make it a
    // huge index.
    if (index < 0 || index >= static_cast<std::int32_t>(kSigns.size()))
        throw std::logic_error("There is no sign for the operation " + std::to_string(index));
    return kSigns[static_cast<std::size_t>(index)];
}

std::string UiOperationSetter::ValueText(Operation operation, std::int32_t value) {
    // A negative value keeps its own minus: Plus with -5 reads "+-5".
    return GetSign(operation) + std::to_string(value);
}

void UiOperationSetter::SetValueAccordingToOperation(Eng::WorldText& text, Operation operation, std::int32_t value) {
    text.SetText(ValueText(operation, value));
}

}  // namespace Halvren::Mobrush::Choices
