// The sky and the distance fog of the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Eng {

// Only one is used: the first one enabled that is still active and enabled. With none, the
// cameras clear to their background colour and nothing is fogged.
//
// The sky is a vertical gradient behind everything, `horizon` at and below the horizon,
// `zenith` straight up, so it moves with the camera's pitch as a real sky does. The fog blends
// what lies between `fogStart` and `fogEnd` (world units from the camera) into the horizon's
// colour: the ground's far edge melts into the sky instead of ending in a line. The
// renderer's settings can switch both off (RenderSettings::atmosphere).
class Atmosphere : public Component {
public:
    Color zenith() const { return zenith_; }
    void SetZenith(const Color& value) { zenith_ = value; }
    Color horizon() const { return horizon_; }
    void SetHorizon(const Color& value) { horizon_ = value; }
    float fogStart() const { return fogStart_; }
    float fogEnd() const { return fogEnd_; }
    // `end` below `start` is raised to it (no fog beyond a wall).
    void SetFog(float start, float end);

    // The atmosphere in use, or null.
    static Atmosphere* current();

    void OnEnable() override;
    void OnDisable() override;

private:
    Color zenith_{0.30f, 0.60f, 0.95f, 1.0f};
    Color horizon_{0.80f, 0.90f, 0.98f, 1.0f};
    float fogStart_ = 40.0f;
    float fogEnd_ = 160.0f;
};

}  // namespace Eng
