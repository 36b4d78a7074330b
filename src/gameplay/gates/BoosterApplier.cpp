// Applying boosters.
#include "src/gameplay/gates/BoosterApplier.h"

#include "src/core/tools/SequenceExtensions.h"

namespace Halvren::Mobrush::Gates {

// Owns one command per operation and sends a booster to the command that accepts its operation.
// Initialize must run before the first booster is applied: it gives the commands the count store,
// without which they throw.
BoosterApplier::BoosterApplier(Eng::Injector& injector) : container_(injector.container()) {
    commands_.push_back(std::make_unique<DivideCommand>());
    commands_.push_back(std::make_unique<SubtractCommand>());
    commands_.push_back(std::make_unique<PlusCommand>());
    commands_.push_back(std::make_unique<MultiplyCommand>());
}

void BoosterApplier::Initialize() {
    for (const auto& command : commands_) container_.Inject(*command);
}

void BoosterApplier::ApplyBooster(const Booster& booster) {
    const auto& command = Vorn::Core::FirstMatching(
        commands_, [&](const std::unique_ptr<BoosterCommand>& c) { return c->CanOperate(booster.Operation()); });
    command->Execute(booster.Amount(), booster.Character());
}

void BoosterApplier::ApplyBoosters(const Booster& positive, const Booster& negative) {
    // The order changes the result: 10 units with Plus 5, then Divide 2, end as 15 / 2 = 7, while
    // dividing first would give 5 + 5 = 10.
    ApplyBooster(positive);
    ApplyBooster(negative);
}

}  // namespace Halvren::Mobrush::Gates
