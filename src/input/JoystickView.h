// The on-screen drawing of the virtual joystick: an origin marker and a span to the stick.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/FrameRoutine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/input/Joystick.h"

namespace Halvren::Input {

// A component on a screen-space canvas (whose world space is screen pixels). It receives the
// Joystick by injection, so the scene must make the joystick resolvable by its own type.
// While a drag runs, a frame routine hosted by this component keeps the span on the stick; at
// the end two tweens shrink the span back and fade the images out. A new drag kills them.
class JoystickView final : public Eng::Component, public Eng::IInjectable {
public:
    // How long the end animations last, in seconds of game time.
    static constexpr float kEndDuration = 0.2f;

    void Inject(Eng::Injector& injector) override;

    // Set up by the scene builder (the editor's fields).
    void SetSize(float size) { size_ = size; }
    void SetThreshold(float threshold) { threshold_ = threshold; }
    void SetVisible(bool visible) { isVisible_ = visible; }
    bool isVisible() const { return isVisible_; }
    void SetOriginMarker(Eng::RectTransform& marker) { originMarker_ = marker; }
    void SetSpan(Eng::RectTransform& span) { span_ = span; }
    void AddImage(Eng::Image& image) { images_.emplace_back(image); }
    void SetSpanCoef(float coef) { spanCoef_ = coef; }
    float spanCoef() const { return spanCoef_; }

    // Copies the size and threshold into the joystick, subscribes to its start and end, and
    // hides every image.
    void Start() override;
    void OnDestroy() override;

private:
    void StickStarted();
    void StickEnded();
    // One frame of the drawing: the span's length and both rotations.
    void UpdateSpan();
    void SetAlpha(float alpha);
    Eng::FrameRoutine Follow();

    std::shared_ptr<Joystick> joystick_;
    float size_ = 0.0f;
    float threshold_ = 0.0f;
    bool isVisible_ = true;
    Eng::Ref<Eng::RectTransform> originMarker_;
    Eng::Ref<Eng::RectTransform> span_;
    std::vector<Eng::Ref<Eng::Image>> images_;
    float spanCoef_ = 4.0f;

    Eng::RoutineHandle follow_;
    Eng::Tween scaling_;
    Eng::Tween fade_;
    std::optional<std::uint64_t> startId_;
    std::optional<std::uint64_t> endId_;
};

}  // namespace Halvren::Input
