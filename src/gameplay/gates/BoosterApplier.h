// Applies boosters to the unit counts through the four commands.
#pragma once

#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "src/gameplay/gates/Booster.h"
#include "src/gameplay/gates/BoosterCommand.h"

namespace Halvren::Mobrush::Gates {

// One instance, bound to its interfaces and itself. The commands are made with it, in the
// order Divide, Subtract, Plus, Multiply, and injected when the container initializes it.
class BoosterApplier final : public Eng::IInitializable {
public:
    explicit BoosterApplier(Eng::Injector& injector);

    void Initialize() override;

    // The first command for the booster's operation runs with its amount and crowd. Throws
    // Vorn::Core::NoMatchingElement for an operation without a command (none exists).
    void ApplyBooster(const Booster& booster);
    // The positive booster, then the negative one: the second sees the count the first left.
    void ApplyBoosters(const Booster& positive, const Booster& negative);

    const std::vector<std::unique_ptr<BoosterCommand>>& commands() const { return commands_; }

private:
    // The container outlives its services.
    Eng::Container& container_;
    std::vector<std::unique_ptr<BoosterCommand>> commands_;
};

}  // namespace Halvren::Mobrush::Gates
