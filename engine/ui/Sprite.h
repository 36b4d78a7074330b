// A picture for UI images: a PNG under assets/Resources, or a region of one.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Rect.h"

namespace Eng {

// A description, not pixels: the renderer loads and caches the texture behind `path`.
struct Sprite {
    std::string path;      // resource path without extension ("Ui/Icons/coin")
    std::string name;      // the last segment of the path unless given
    Rect region{0, 0, 1, 1};  // normalized part of the texture
    Vec2 pixelSize{0.0f};  // (0, 0) when unknown until the renderer loads it
    // The nine-slice borders in pixels of the picture: left, bottom, right, top. A sliced
    // image keeps these strips at their size and stretches only the middle.
    Vec4 border{0.0f};

    // A sprite for the resource, or null when no file stands behind the path.
    static std::shared_ptr<const Sprite> FromResource(const std::string& path);
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace Eng
