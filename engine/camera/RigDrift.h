// A slow, gentle drift of a virtual camera: the idle sway of a screen that waits for a tap.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Eng {

// Put it on a RigCamera's object; the camera adds its offsets to the pose it reports, after
// any RigNoise (a shake and the drift add up). Each axis sways on its own slow sine, the
// periods set apart so the path never visibly repeats: `positionAmplitude` in world units
// along the camera's own axes, `rotationAmplitude` in degrees (pitch, yaw, roll), one full
// sway in about `period` seconds. A drift going live starts from rest and eases in over
// `easeIn` seconds, so switching to the camera never jumps.
class RigDrift : public Component {
public:
    Vec3 positionAmplitude{0.6f, 0.3f, 0.4f};
    Vec3 rotationAmplitude{0.8f, 1.4f, 0.4f};
    float period = 10.0f;
    float easeIn = 2.0f;

    // Moves the drift on by `deltaSeconds` and recomputes the offsets.
    void Advance(float deltaSeconds);
    Vec3 positionOffset() const { return positionOffset_; }
    Vec3 rotationOffset() const { return rotationOffset_; }  // degrees: pitch, yaw, roll

    void OnEnable() override;

private:
    double time_ = 0.0;
    Vec3 positionOffset_{0.0f};
    Vec3 rotationOffset_{0.0f};
};

}  // namespace Eng
