// Draws random choices from the configured number ranges.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/di/Container.h"
#include "src/gameplay/choices/Choice.h"
#include "src/gameplay/choices/OperationSettings.h"

namespace Halvren::Mobrush::Choices {

// One instance, bound to its own type. Every draw uses the engine's global random source.
class RandomChoiceFactory {
public:
    explicit RandomChoiceFactory(Eng::Injector& injector);
    explicit RandomChoiceFactory(std::shared_ptr<OperationSettings> settings) : settings_(std::move(settings)) {}

    // The operation first (Plus or Multiply), then its number.
    ChoicePtr CreatePositive() const;
    // The operation first (Divide or Subtract), then its number.
    ChoicePtr CreateNegative() const;
    Operation GetRandomPositiveOperation() const;
    Operation GetRandomNegativeOperation() const;
    // A uniform integer in [minimum, maximum) of the operation's range; minimum when the range
    // is empty.
    std::int32_t GetRandomNumber(Operation operation) const;
    // The first range of the operation. Throws Vorn::Core::NoMatchingElement when the settings
    // have none (and std::logic_error when they did not load).
    std::pair<std::int32_t, std::int32_t> GetRange(Operation operation) const;

private:
    ChoicePtr Create(Operation operation) const;

    std::shared_ptr<OperationSettings> settings_;
};

}  // namespace Halvren::Mobrush::Choices
