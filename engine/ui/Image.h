// A UI image: a sprite or a plain coloured rectangle, optionally filled in part.
#pragma once

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Eng {

// Sliced draws the sprite in nine parts: the corners keep their size (the sprite's border
// pixels times `borderScale` canvas units), the edges stretch along, the middle both ways; a
// rectangle smaller than its borders shrinks them evenly. Without borders it draws as Simple.
enum class ImageType { Simple, Filled, Sliced };
// Horizontal and Vertical fill from `fillOrigin` 0 (left / bottom) or 1 (right / top);
// Radial360 sweeps around the centre from origin 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    const SpritePtr& sprite() const { return sprite_; }
    // Null draws a plain rectangle in the colour.
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

    ImageType type() const { return type_; }
    void SetType(ImageType value) { type_ = value; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod value) { fillMethod_ = value; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int value) { fillOrigin_ = value; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value) { fillClockwise_ = value; }
    // Only drawn for ImageType::Filled; clamped to [0, 1].
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value) { fillAmount_ = std::clamp(value, 0.0f, 1.0f); }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }
    // Canvas units per border pixel of a sliced sprite.
    float borderScale() const { return borderScale_; }
    void SetBorderScale(float value) { borderScale_ = value; }

private:
    SpritePtr sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
    float borderScale_ = 1.0f;
};

}  // namespace Eng
