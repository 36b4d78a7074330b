// The final rush of a crowd.
#include "src/gameplay/characters/CharacterTargetMovement.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/tween/TweenShortcuts.h"

namespace Halvren::Mobrush::Characters {

// Rushes a crowd's root at a target: each frame Rush reads the target's position again, steps
// towards it and ends once the gap is small enough. The turn is separate, a tween towards a
// direction taken once, so it does not follow a target that moves later. Without a root nothing
// starts.
void CharacterTargetMovement::EnableMovement(Eng::Transform& target) {
    if (!root) return;
    DisableMovement();
    target_ = Eng::Ref<Eng::Transform>(target);
    isEnabled_ = true;
    routine_ = Eng::StartRoutine(*this, Rush(Eng::Ref<CharacterTargetMovement>(this)));
    initialTarget_ = target.position() - root->position();
    RotateRoot();
}

void CharacterTargetMovement::DisableMovement() {
    if (routine_) Eng::StopRoutine(routine_);
    routine_ = {};
    isEnabled_ = false;
}

void CharacterTargetMovement::RotateRoot() {
    if (!root) return;
    // Ends an earlier turn, so that two tweens do not rotate the same root.
    turn_.Kill();
    // Level with the ground: the crowd turns about the vertical only.
    const Eng::Vec3 flat{initialTarget_.x, 0.0f, initialTarget_.z};
    // A target straight above or below gives no direction to face.
    if (glm::length(flat) < 1e-6f) return;
    turn_ = Eng::Tweens::Rotate(*root, Eng::LookRotation(flat, root->up()), kTurnDuration);
}

Eng::FrameRoutine CharacterTargetMovement::Rush(Eng::Ref<CharacterTargetMovement> self) {
    // Hosted by the movement: never resumed once the crowd is gone.
    for (;;) {
        if (!self || !self->root || !self->target_) co_return;
        Eng::Transform& root = *self->root;
        const Eng::Vec3 from = root.position();
        const Eng::Vec3 to = self->target_->position();
        const Eng::Vec3 gap = to - from;
        const float distance = glm::length(gap);
        const float step = self->speed * static_cast<float>(Eng::Time::deltaTime());
        // A step that would reach or pass the target lands on it, which also avoids dividing by a
        // zero distance. At speed 3 and a 0.1 s frame the step is 0.3: a gap of 0.2 closes whole,
        // one of 1.2 shrinks to 0.9.
        root.SetPosition(distance <= step || distance <= 0.0f ? to : from + gap * (step / distance));
        self->targetVector_ = to - root.position();
        if (glm::length(self->targetVector_) < self->deltaTargetFinish) break;
        co_await Eng::Wait::NextFrame{};
    }
    self->isEnabled_ = false;
}

}  // namespace Halvren::Mobrush::Characters
