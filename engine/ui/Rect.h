// An axis-aligned rectangle of the UI: position of its lower-left corner and its size.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace Eng {

// UI coordinates have y pointing up: (x, y) is the lower-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect MinMax(const Vec2& min, const Vec2& max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Edges included, so that adjacent rectangles both claim a point on their shared edge.
    bool Contains(const Vec2& p) const {
        return p.x >= std::min(x, xMax()) && p.x <= std::max(x, xMax()) &&
               p.y >= std::min(y, yMax()) && p.y <= std::max(y, yMax());
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Eng
