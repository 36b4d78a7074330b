// A crowd's final rush: straight at a target, turning to face it.
#pragma once

#include "engine/async/FrameRoutine.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace Halvren::Mobrush::Characters {

// On the crowd template. EnableMovement moves `root` towards the target's world position by
// at most speed x frame time each frame until they are less than deltaTargetFinish apart, and
// turns `root` along the first direction to the target over 1 s (the short way).
class CharacterTargetMovement : public Eng::Component {
public:
    static constexpr float kTurnDuration = 1.0f;

    // Set in the template.
    Eng::Ref<Eng::Transform> root;
    float speed = 3.0f;
    float deltaTargetFinish = 0.1f;

    // A new call replaces the running rush.
    void EnableMovement(Eng::Transform& target);
    // Stops the rush where it is.
    void DisableMovement();
    void RotateRoot();

    bool IsMoving() const { return Eng::IsRoutineRunning(routine_); }
    const Eng::Ref<Eng::Transform>& target() const { return target_; }
    Eng::Vec3 targetVector() const { return targetVector_; }
    Eng::Vec3 initialTarget() const { return initialTarget_; }

private:
    static Eng::FrameRoutine Rush(Eng::Ref<CharacterTargetMovement> self);

    Eng::Ref<Eng::Transform> target_;
    bool isEnabled_ = false;  // kept as the crowd's state; nothing reads it
    Eng::RoutineHandle routine_;
    Eng::Vec3 targetVector_{0.0f};
    Eng::Vec3 initialTarget_{0.0f};
    Eng::Tween turn_;
};

}  // namespace Halvren::Mobrush::Characters
