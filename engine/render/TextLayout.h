// Lays text out into glyph quads: rich-text tags, line breaks, word wrap and alignment.
#pragma once

#include "engine/render/Font.h"

#include <string_view>
#include <vector>

namespace Eng {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    float fontSize = 32.0f;  // in the caller's units: pixels for UI, world units for labels
    Color color = Color::White();
    FontStyle fontStyle = FontStyle::Regular;
    TextAlignment alignment = TextAlignment::UpperLeft;
    // "<b>", "<i>", "<color=#rrggbb[aa]>" or "<color=name>", "<size=n>" and their closing tags;
    // any other text in angle brackets is shown as it is.
    bool richText = true;
    bool wordWrap = true;
    float lineSpacing = 1.0f;
};

// One character's rectangle in box space: origin at the box's bottom-left corner, y up.
struct GlyphQuad {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec4 atlasRect{0.0f};  // pixels in the font's atlas; turned into uv when drawn
    Color color;
    float slant = 0.0f;  // horizontal shift of the top edge (italic), in box units
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    Vec2 size{0.0f};  // width of the widest line, height of all lines
    int lineCount = 0;
};

// `boxSize` is the area to fill; a width of 0 or less means "no wrapping". Glyphs the text
// needs are baked into the font's atlas on the way.
TextLayoutResult LayoutText(Font& font, std::string_view text, const TextStyle& style, Vec2 boxSize);

// The text's size without a box (for layouts asking for a preferred size); `maxWidth` > 0
// wraps at that width.
Vec2 MeasureText(Font& font, std::string_view text, const TextStyle& style, float maxWidth = 0.0f);

// The text with its rich-text tags removed (what LayoutText shows).
std::string VisibleText(std::string_view text);

// Parses "#rgb", "#rrggbb", "#rrggbbaa" or a colour name ("red", "white"...).
bool ParseColor(std::string_view text, Color& out);

}  // namespace Eng
