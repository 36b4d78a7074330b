// Sliding fades.
#include "src/ui/SlideFader.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"

namespace Vorn::Ui {

// Slides an object along one axis, in from an offset or out to it. Awake fixes the direction by
// flipping the sign of delta unless invert is set; a second call would flip it back. Each fade
// first settles one still running, since it takes the current position as the resting place.
void SlideFader::Awake() {
    if (!invert) delta = -delta;
}

void SlideFader::SettleRunningFade() {
    if (!running_.IsActive()) return;
    running_.Kill();
    // A stopped slide jumps to its resting place. Otherwise, an object caught at 200 on its way to
    // 0 would take 200 as its new rest.
    if (settleWorld_) transform().SetPosition(*settleWorld_);
    else transform().SetLocalPosition(settleLocal_);
}

void SlideFader::FadeIn(Finished onFinished) {
    SettleRunningFade();
    Eng::Transform& t = transform();
    const Eng::Vec3 place = t.localPosition();
    Eng::Vec3 from = place;
    from[axis_] += static_cast<float>(delta);
    t.SetLocalPosition(from);
    settleLocal_ = place;
    // Clearing the world position makes a later settle use the local one just stored.
    settleWorld_.reset();
    Eng::Ref<SlideFader> self(this);
    running_ = Eng::Tweens::MoveLocal(t, place, duration).From(from).OnComplete(
        [self, onFinished = std::move(onFinished)] {
            if (self.IsAlive() && onFinished) onFinished();
        });
}

void SlideFader::FadeOut(Finished onFinished) {
    SettleRunningFade();
    Eng::Transform& t = transform();
    const Eng::Vec3 world = t.position();
    Eng::Vec3 to = t.localPosition();
    to[axis_] += static_cast<float>(delta);
    settleWorld_ = world;
    Eng::Ref<SlideFader> self(this);
    running_ = Eng::Tweens::MoveLocal(t, to, duration).OnComplete(
        [self, world, onFinished = std::move(onFinished)] {
            SlideFader* f = self.Get();
            if (!f) return;
            // The object returns to where it stood before the callback runs, so the next fade
            // starts from the true resting place.
            f->transform().SetPosition(world);
            if (onFinished) onFinished();
        });
}

}  // namespace Vorn::Ui
