// The four operations as changes of the unit counts.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/di/Container.h"
#include "src/gameplay/characters/IUnitCountProvider.h"
#include "src/gameplay/choices/Operation.h"

namespace Halvren::Mobrush::Gates {

// After a gate a crowd of a units has a + n, max(a - n, 0), a x n or a / n (truncated; 0 for
// n = 0) units. Every command changes the count store once, which announces the change.
class BoosterCommand {
public:
    virtual ~BoosterCommand() = default;
    virtual Choices::Operation Operation() const = 0;
    virtual void Execute(std::int32_t value, const Characters::CharacterPtr& character) = 0;
    bool CanOperate(Choices::Operation operation) const { return operation == Operation(); }

    void Inject(Eng::Injector& injector) { counts_ = injector.Resolve<Characters::IUnitCountProvider>(); }

protected:
    // The count store; throws std::logic_error when the command was never injected.
    Characters::IUnitCountProvider& Counts() const;

private:
    std::shared_ptr<Characters::IUnitCountProvider> counts_;
};

class PlusCommand final : public BoosterCommand {
public:
    Choices::Operation Operation() const override { return Choices::Operation::Plus; }
    void Execute(std::int32_t value, const Characters::CharacterPtr& character) override;
};

class SubtractCommand final : public BoosterCommand {
public:
    Choices::Operation Operation() const override { return Choices::Operation::Subtract; }
    void Execute(std::int32_t value, const Characters::CharacterPtr& character) override;
};

// Adds value x a - a (at most what a 32-bit count can hold).
class MultiplyCommand final : public BoosterCommand {
public:
    Choices::Operation Operation() const override { return Choices::Operation::Multiply; }
    void Execute(std::int32_t value, const Characters::CharacterPtr& character) override;
};

// Takes a - a / value.
class DivideCommand final : public BoosterCommand {
public:
    Choices::Operation Operation() const override { return Choices::Operation::Divide; }
    void Execute(std::int32_t value, const Characters::CharacterPtr& character) override;
};

}  // namespace Halvren::Mobrush::Gates
