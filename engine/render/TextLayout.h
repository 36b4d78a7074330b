// Lays text runs out into glyph quads: line breaks, word wrap and alignment in a box.
#pragma once

#include "engine/render/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextStyle.h"

#include <vector>

namespace Eng {

struct TextLayoutOptions {
    float fontSize = 32.0f;  // in the box's units: canvas units for UI, world units for labels
    Color color = Color::White();  // for runs without a colour of their own
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;  // break lines at spaces to fit the box's width
    float lineSpacing = 1.0f;
};

// One character's rectangle in box space: origin at the box's lower-left corner, y up.
struct GlyphQuad {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec4 atlasRect{0.0f};  // pixels of the font's atlas: x, y (top), width, height
    Color color;
    float slant = 0.0f;  // how far the top edge leans right (italic), in box units
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    Vec2 size{0.0f};  // width of the widest line, height of all lines
    int lineCount = 0;
};

// Lays `runs` (from Text::runs() or WorldText::runs(); a run's size is absolute, in the box's
// units) into a box of `boxSize`. A box width of 0 or less never wraps. A block taller or
// wider than the box overflows it around the alignment point. Characters the text needs are
// baked into the font's atlas on the way.
TextLayoutResult LayoutText(Font& font, const std::vector<TextRun>& runs,
                            const TextLayoutOptions& options, Vec2 boxSize);

// The text's size without a box; `maxWidth` > 0 wraps at that width.
Vec2 MeasureText(Font& font, const std::vector<TextRun>& runs, const TextLayoutOptions& options,
                 float maxWidth = 0.0f);

}  // namespace Eng
