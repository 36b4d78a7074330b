// Sizing a crowd's group collider.
#include "src/gameplay/characters/CharacterCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Halvren::Mobrush::Characters {

void CharacterCollider::Inject(Eng::Injector& injector) { counts_ = injector.Resolve<IUnitCountProvider>(); }

void CharacterCollider::Start() {
    listener_ = counts_->OnAmountChanged().Add(
        [self = Eng::Ref<CharacterCollider>(this)](const CharacterPtr& character, std::int32_t amount) {
            if (auto* collider = self.Get()) collider->OnAmountChanged(character, amount);
        });
}

void CharacterCollider::OnDestroy() {
    if (listener_ && counts_) counts_->OnAmountChanged().Remove(listener_);
    listener_ = 0;
}

void CharacterCollider::OnAmountChanged(const CharacterPtr& character, std::int32_t) {
    auto* sphere = sphereCollider.Get();
    if (!sphere || !character) return;
    // A count driven below zero (an addition of a negative number) sizes like an empty crowd.
    const double count = std::max(counts_->GetByType(character->Type()), 0);
    sphere->SetRadius(static_cast<float>(std::sqrt(count / std::numbers::pi * circleCoefSize)));
}

}  // namespace Halvren::Mobrush::Characters
