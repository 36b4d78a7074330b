// Alignment and font style shared by UI texts and world-space texts.
#pragma once

namespace Eng {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Horizontal position of an anchor: 0 left, 0.5 centre, 1 right.
inline float HorizontalFactor(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// Vertical position of an anchor: 1 upper, 0.5 middle, 0 lower.
inline float VerticalFactor(TextAnchor a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace Eng
