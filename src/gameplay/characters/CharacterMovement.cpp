// Moving a crowd.
#include "src/gameplay/characters/CharacterMovement.h"

#include <cmath>

#include "engine/core/Time.h"
#include "src/gameplay/characters/CharacterView.h"
#include "src/levels/LevelSignals.h"

namespace Halvren::Mobrush::Characters {

// Moves a crowd's group root in the physics step by two stored speeds. Level signals start and
// stop the run, while MoveToPoint adds a sideways speed and a per-frame routine that watches the
// gap in z, stops the crowd on arrival and calls back. Inject has to run before Awake, which
// subscribes through the injected bus.
void CharacterMovement::Inject(Eng::Injector& injector) { bus_ = injector.Resolve<Eng::SignalBus>(); }

void CharacterMovement::Awake() {
    // Subscribed as soon as the crowd exists, not when it starts: a level skipping the home
    // screen starts one frame after its crowds were spawned.
    startedToken_ = bus_->Subscribe<LevelBased::LevelStarted>([this] { ResumeMove(); });
    endingToken_ = bus_->Subscribe<LevelBased::LevelEnding>([this] { Stop(); });
}

void CharacterMovement::OnDestroy() {
    // The bus is null when the component goes before it was injected, and the tokens are unset
    // when Awake never ran.
    if (!bus_) return;
    if (startedToken_) bus_->TryUnsubscribe(startedToken_);
    if (endingToken_) bus_->TryUnsubscribe(endingToken_);
    startedToken_ = {};
    endingToken_ = {};
}

void CharacterMovement::FixedUpdate() {
    auto* r = groupRoot.Get();
    if (!r || (horizontalSpeed_ == 0.0f && verticalSpeed_ == 0.0f)) return;
    const float dt = static_cast<float>(Eng::Time::deltaTime());
    r->SetLocalPosition(r->localPosition() + Eng::Vec3(horizontalSpeed_ * dt, 0.0f, verticalSpeed_ * dt));
}

void CharacterMovement::Stop() {
    horizontalSpeed_ = 0.0f;
    verticalSpeed_ = 0.0f;
}

void CharacterMovement::ResumeMove() { verticalSpeed_ = forwardSpeed; }

// Scales forwardSpeed and not the present speed, so repeated calls do not add up: with a
// forwardSpeed of 2 and a scale of 0.5 the speed is 1 each time.
void CharacterMovement::SlowDownMove(float moveScale) { verticalSpeed_ = forwardSpeed * moveScale; }

float CharacterMovement::GetHorizontalSpeed(const Eng::Transform& target) const {
    const auto* r = groupRoot.Get();
    if (!r) return 0.0f;
    const Eng::Vec3 root = r->localPosition();
    const Eng::Vec3 to = target.position();
    const float speed = (to.x - root.x) / ((root.z - to.z) / verticalSpeed_);
    return std::isfinite(speed) ? speed : 0.0f;
}

void CharacterMovement::MoveToPoint(Eng::Transform& target, PointReached onPointReached) {
    horizontalSpeed_ = GetHorizontalSpeed(target);
    // A run stopped here never calls its onPointReached.
    if (pointRoutine_) Eng::StopRoutine(pointRoutine_);
    pointRoutine_ = Eng::StartRoutine(*this, RunToPoint(Eng::Ref<CharacterMovement>(this), Eng::Ref<Eng::Transform>(target),
                                                        std::move(onPointReached)));
}

Eng::FrameRoutine CharacterMovement::RunToPoint(Eng::Ref<CharacterMovement> self, Eng::Ref<Eng::Transform> target,
                                                PointReached onPointReached) {
    // Hosted by the movement: never resumed once the crowd is gone.
    float side = 0.0f;
    for (;;) {
        if (!self || !target || !self->groupRoot) co_return;
        const float gap = target->position().z - self->groupRoot->localPosition().z;
        // Fixed on the first pass, so that a later gap of the other sign shows the point was
        // passed. From a gap of 0.3, a move of 0.5 gives -0.2 with side 1; the product is negative
        // and the loop ends.
        if (side == 0.0f) side = gap >= 0.0f ? 1.0f : -1.0f;
        if (std::abs(gap) < kPointReachedDistance || gap * side < 0.0f) break;
        co_await Eng::Wait::NextFrame{};
    }
    self->Stop();
    // Speeds and handle are cleared before the callback, so that a MoveToPoint made from inside it
    // is not undone here and does not try to stop this routine.
    self->pointRoutine_ = {};
    if (onPointReached)
        if (auto* view = self->characterView.Get()) onPointReached(*view);
}

}  // namespace Halvren::Mobrush::Characters
