// A soft round shadow on the ground under an object (a crowd unit, a gate).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"

namespace Eng {

// Add it to an object and the object has a shadow: an ellipse lying on the ground plane at
// `groundHeight` under the object's position, `size` wide (along the object's own x) and deep
// (along its z), turned with the object's yaw. It is darkest (`opacity`) at the middle and
// fades out at the rim; it shrinks and fades as the object rises above `groundHeight` (gone at
// `fadeHeight` above it). Every shadow of the frame is drawn in one instanced call after the
// opaque world, so a crowd of shadows costs one draw. The object's scale does not change the
// shadow (a popping gate keeps its shadow).
//
// Crowd units need no component: UnitRenderer has a flag that adds the same shadow.
class BlobShadow : public Component {
public:
    ~BlobShadow() override;

    Vec2 size() const { return size_; }
    void SetSize(const Vec2& value) { size_ = value; }
    float opacity() const { return opacity_; }
    void SetOpacity(float value) { opacity_ = value; }
    float groundHeight() const { return groundHeight_; }
    void SetGroundHeight(float value) { groundHeight_ = value; }
    float fadeHeight() const { return fadeHeight_; }
    void SetFadeHeight(float value) { fadeHeight_ = value; }

    // Every active and enabled shadow, in no particular order; valid until the next enabling,
    // disabling or destruction of one.
    static const std::vector<BlobShadow*>& live();

    void OnEnable() override;
    void OnDisable() override;

private:
    LiveList<BlobShadow> liveEntry_;
    Vec2 size_{0.6f, 0.6f};
    float opacity_ = 0.35f;
    float groundHeight_ = 0.0f;
    float fadeHeight_ = 3.0f;
};

}  // namespace Eng
