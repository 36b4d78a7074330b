// A crowd's run down its lane, and its run to a point at the finish.
#pragma once

#include <functional>
#include <memory>

#include "engine/async/FrameRoutine.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"

namespace Halvren::Mobrush::Characters {

class CharacterView;

// On the crowd template. In every physics step `groupRoot` moves by (horizontalSpeed,
// 0, verticalSpeed) x dt in its parent's space: the crowd runs along its local z and does not
// steer (a drag only stores `delta`). LevelStarted sets the vertical speed to `forwardSpeed`,
// LevelEnding stops both speeds.
class CharacterMovement : public Eng::Component, public Eng::IInjectable {
public:
    using PointReached = std::function<void(CharacterView&)>;

    // How near (in z) the crowd must come to a point to have reached it.
    static constexpr float kPointReachedDistance = 0.1f;

    // Set in the template.
    Eng::Ref<Eng::Transform> groupRoot;
    Eng::Ref<CharacterView> characterView;
    float forwardSpeed = 2.0f;

    void Inject(Eng::Injector& injector) override;
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void Move(const Eng::Vec3& dragDelta) { delta_ = dragDelta; }
    void Stop();
    void ResumeMove();
    void SlowDownMove(float moveScale);
    // (target.x - root.x) / ((root.z - target.z) / verticalSpeed), root being the local
    // position of `groupRoot` and target the world position of `target`: the sideways speed
    // that brings the crowd to the target's x when it reaches the target's z. NOTE: 0 where
    // that is not a finite number (no forward speed, or already level with the target), so
    // that the crowd never flies off.
    float GetHorizontalSpeed(const Eng::Transform& target) const;
    // Sets the sideways speed and then, every frame, checks whether the crowd's z is within
    // 0.1 of the target's; then both speeds become 0 and `onPointReached` runs with the
    // crowd view. NOTE: a crowd that passed the point within one frame (a long frame at
    // speed) counts as having reached it rather than running on for ever. A new call
    // replaces a run that has not arrived yet.
    void MoveToPoint(Eng::Transform& target, PointReached onPointReached);

    float horizontalSpeed() const { return horizontalSpeed_; }
    float verticalSpeed() const { return verticalSpeed_; }
    Eng::Vec3 delta() const { return delta_; }

private:
    static Eng::FrameRoutine RunToPoint(Eng::Ref<CharacterMovement> self, Eng::Ref<Eng::Transform> target,
                                        PointReached onPointReached);

    std::shared_ptr<Eng::SignalBus> bus_;
    Eng::SignalToken startedToken_;
    Eng::SignalToken endingToken_;
    float horizontalSpeed_ = 0.0f;
    float verticalSpeed_ = 0.0f;
    Eng::Vec3 delta_{0.0f};
    Eng::RoutineHandle pointRoutine_;
};

}  // namespace Halvren::Mobrush::Characters
