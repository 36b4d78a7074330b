// The scene's directional light with its ambient term.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Eng {

// Shines along its transform's forward. Only one light is used: the first one enabled that
// is still active and enabled; with none, a soft default light from above.
class Light : public Component {
public:
    Color color() const { return color_; }
    void SetColor(const Color& value) { color_ = value; }
    float intensity() const { return intensity_; }
    void SetIntensity(float value) { intensity_ = value; }
    // What unlit sides still get, so that nothing turns black.
    Color ambient() const { return ambient_; }
    void SetAmbient(const Color& value) { ambient_ = value; }

    // The light in use, or null.
    static Light* current();

    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_{1.0f, 0.98f, 0.92f, 1.0f};
    float intensity_ = 0.75f;
    Color ambient_{0.45f, 0.47f, 0.52f, 1.0f};
};

}  // namespace Eng
