// Random choices.
#include "src/gameplay/choices/RandomChoiceFactory.h"

#include <array>
#include <stdexcept>

#include "engine/core/Random.h"
#include "src/core/tools/SequenceExtensions.h"

namespace Halvren::Mobrush::Choices {

namespace {

// Draws a choice in two steps: an operation picked from one of two fixed pairs, then a number from
// the range the settings asset holds for that operation. The settings are looked up again at each
// draw, so they must be loaded before the first number is drawn, not before the factory is made.
constexpr std::array<Operation, 2> kPositive{Operation::Plus, Operation::Multiply};
constexpr std::array<Operation, 2> kNegative{Operation::Divide, Operation::Subtract};

}  // namespace

RandomChoiceFactory::RandomChoiceFactory(Eng::Injector& injector) : settings_(injector.Resolve<OperationSettings>()) {}

ChoicePtr RandomChoiceFactory::CreatePositive() const { return Create(GetRandomPositiveOperation()); }

ChoicePtr RandomChoiceFactory::CreateNegative() const { return Create(GetRandomNegativeOperation()); }

ChoicePtr RandomChoiceFactory::Create(Operation operation) const {
    return std::make_shared<Choice>(operation, GetRandomNumber(operation));
}

Operation RandomChoiceFactory::GetRandomPositiveOperation() const {
    // The upper bound is exclusive, so Range(0, 2) gives index 0 or 1, and an entry added to the
    // array joins the draw by itself.
    return kPositive[static_cast<std::size_t>(Eng::Random::Range(0, static_cast<int>(kPositive.size())))];
}

Operation RandomChoiceFactory::GetRandomNegativeOperation() const {
    return kNegative[static_cast<std::size_t>(Eng::Random::Range(0, static_cast<int>(kNegative.size())))];
}

std::int32_t RandomChoiceFactory::GetRandomNumber(Operation operation) const {
    const auto [minimum, maximum] = GetRange(operation);
    return Eng::Random::Range(minimum, maximum);
}

std::pair<std::int32_t, std::int32_t> RandomChoiceFactory::GetRange(Operation operation) const {
    const auto& data = settings_->Data();
    // Keeps the dereference below valid when a number is asked for before the asset has loaded.
    if (!data) throw std::logic_error("The operation settings are not loaded");
    // A second range listed for the same operation is never reached.
    const OperationRange& range = Vorn::Core::FirstMatching(
        data->operationRanges, [operation](const OperationRange& r) { return r.operation == operation; });
    return {range.minimum, range.maximum};
}

}  // namespace Halvren::Mobrush::Choices
