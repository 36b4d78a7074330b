// The on-screen drawing of the virtual joystick.
#include "src/input/JoystickView.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenShortcuts.h"

namespace Halvren::Input {

namespace {
constexpr float kDegrees = 180.0f / 3.14159265358979f;

Eng::Quat AboutForward(float degrees) {
    return glm::angleAxis(degrees / kDegrees, Eng::kVec3Forward);
}
}  // namespace

void JoystickView::Inject(Eng::Injector& injector) { joystick_ = injector.Resolve<Joystick>(); }

void JoystickView::Start() {
    if (!joystick_) {
        Eng::Log::Warning("JoystickView on '" + gameObject().name() +
                          "' was not injected with a joystick; it draws nothing");
        return;
    }
    joystick_->SetSize(size_);
    joystick_->SetThreshold(threshold_);
    startId_ = joystick_->OnStart().Add([this] { StickStarted(); });
    endId_ = joystick_->OnEnd().Add([this] { StickEnded(); });
    SetAlpha(0.0f);
}

void JoystickView::OnDestroy() {
    if (!joystick_) return;
    if (startId_) joystick_->OnStart().Remove(*startId_);
    if (endId_) joystick_->OnEnd().Remove(*endId_);
    startId_.reset();
    endId_.reset();
}

void JoystickView::StickStarted() {
    if (!isVisible_ || !isActiveAndEnabled()) return;
    scaling_.Kill();
    fade_.Kill();
    const Eng::Vec2 position = joystick_->Position();
    const Eng::Vec3 at{position.x, position.y, 0.0f};
    if (auto* marker = originMarker_.Get()) marker->SetPosition(at);
    if (auto* span = span_.Get()) span->SetPosition(at);
    Eng::StopRoutine(follow_);
    follow_ = Eng::StartRoutine(*this, Follow());
    SetAlpha(1.0f);
}

void JoystickView::StickEnded() {
    if (!isVisible_) return;
    Eng::StopRoutine(follow_);
    follow_ = {};
    // Both on the tween library's default curve. The fade targets this view, so it ends
    // untouched (and never calls back into a dead view) when the view is destroyed; the
    // scaling targets the span and ends with it.
    if (auto* span = span_.Get()) scaling_ = Eng::Tweens::ScaleX(*span, 1.0f, kEndDuration);
    fade_ = Eng::Tweens::Value(1.0f, 0.0f, kEndDuration, [this](float alpha) { SetAlpha(alpha); });
    fade_.SetTarget(*this);
}

void JoystickView::UpdateSpan() {
    Eng::RectTransform* span = span_.Get();
    Eng::RectTransform* marker = originMarker_.Get();
    if (span == nullptr || marker == nullptr || !joystick_) return;
    const Eng::Vec2 position = joystick_->Position();
    const float height = span->rect().height;
    const float stretch =
        height > 0.0f ? glm::length(position - joystick_->StartPosition()) / height * spanCoef_ : 0.0f;
    Eng::Vec3 scale = span->localScale();
    scale.x = std::max(stretch, 1.0f);
    span->SetLocalScale(scale);

    const Eng::Vec3 origin = marker->position();
    const float angle = std::atan2(position.y - origin.y, position.x - origin.x) * kDegrees + 180.0f;
    span->SetLocalRotation(AboutForward(angle));
    marker->SetLocalRotation(AboutForward(angle - 180.0f));
}

void JoystickView::SetAlpha(float alpha) {
    for (const auto& image : images_) {
        if (auto* live = image.Get()) live->SetAlpha(alpha);
    }
}

// NOTE: the routine uses `this` freely: it runs with this component as host, so it is never
// resumed after the component is destroyed.
Eng::FrameRoutine JoystickView::Follow() {
    for (;;) {
        UpdateSpan();
        co_await Eng::Wait::NextFrame{};
    }
}

}  // namespace Halvren::Input
