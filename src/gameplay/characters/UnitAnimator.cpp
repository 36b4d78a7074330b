// The run animation of a unit.
#include "src/gameplay/characters/UnitAnimator.h"

#include <cmath>

namespace Halvren::Mobrush::Characters {

const int UnitAnimator::kIsRunning = Eng::Animator::StringToHash("isRunning");

void UnitAnimator::StartRunAnimation() {
    if (auto* a = animator.Get()) a->SetBool(kIsRunning, true);
    if (auto* r = runner.Get()) {
        // The instance id spreads the phases without drawing from the game's random source.
        const double golden = 0.6180339887498949;
        const double phase = std::fmod(static_cast<double>(instanceId()) * golden, 1.0);
        r->SetRunPhase(static_cast<float>(phase));
    }
}

bool UnitAnimator::IsRunning() const {
    const auto* a = animator.Get();
    return a && a->GetBool(kIsRunning);
}

}  // namespace Halvren::Mobrush::Characters
