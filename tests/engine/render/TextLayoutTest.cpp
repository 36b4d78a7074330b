// Text layout: wrapping, line breaks, alignment, bold and sized runs, characters baked on
// first use.
#include "engine/render/TextLayout.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"

namespace Eng {
namespace {

// Lays text out directly with the default font. No engine harness and no graphics context are
// needed.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { font = Font::Default(); }
    // The true turns on the reading of style tags, so tests can write bold, colour and size inside
    // the text itself.
    std::vector<TextRun> Runs(const std::string& text) { return StyledRuns(text, true, FontStyle::Normal); }
    // A box width of 0 means no wrapping, which is how the tests measure the natural size of a
    // text.
    TextLayoutResult Lay(const std::string& text, Vec2 box, TextAnchor a = TextAnchor::UpperLeft, float size = 20) {
        TextLayoutOptions o;
        o.fontSize = size;
        o.alignment = a;
        return LayoutText(*font, Runs(text), o, box);
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextLayoutTest, WrapsAtSpacesToFitTheBox) {
    // The unwrapped width is measured first and the boxes are fractions of it, so the test holds
    // whatever the font's own widths are.
    const auto one = Lay("alpha beta gamma delta", {0, 0});
    ASSERT_EQ(one.lineCount, 1);
    const float width = one.size.x;
    const auto wrapped = Lay("alpha beta gamma delta", {width * 0.6f, 100});
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.size.x, width * 0.6f + 0.01f);
    // Glyph quads get a little more room than the line itself, because a quad can reach slightly
    // past the glyph's advance.
    for (const GlyphQuad& q : wrapped.quads) EXPECT_LE(q.max.x, width * 0.6f + 1.0f);
    // A word longer than the box is broken inside rather than overflowing.
    const auto longWord = Lay("abcdefghijklmnopqrstuvwxyz", {width * 0.3f, 100});
    EXPECT_GT(longWord.lineCount, 1);
}

TEST_F(TextLayoutTest, NewlinesAndSpacesShapeTheLines) {
    // Three line breaks make four lines: the empty one between the two adjacent breaks counts too.
    EXPECT_EQ(Lay("a\nb\n\nc", {0, 0}).lineCount, 4);
    // Trailing spaces do not widen a line; the empty text still has a line's height.
    EXPECT_FLOAT_EQ(Lay("word   ", {0, 0}).size.x, Lay("word", {0, 0}).size.x);
    const auto empty = Lay("", {0, 0});
    EXPECT_TRUE(empty.quads.empty());
    EXPECT_GT(empty.size.y, 0.0f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
    const Vec2 box{400, 200};
    // Runs through the anchors by number, which relies on the enum starting at 0, having no gaps
    // and ending with LowerRight.
    for (int a = 0; a <= static_cast<int>(TextAnchor::LowerRight); ++a) {
        const auto anchor = static_cast<TextAnchor>(a);
        const auto r = Lay("Hi", box, anchor);
        // The extremes start the wrong way round so that the first quad sets all four.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& q : r.quads) {
            minX = std::min(minX, q.min.x);
            maxX = std::max(maxX, q.max.x);
            minY = std::min(minY, q.min.y);
            maxY = std::max(maxY, q.max.y);
        }
        // The glyphs' ink sits within their line's advance and height, give or take the
        // distance field's margin.
        const float slack = 6.0f;
        // The free width is shared out by the anchor's factor. A text 20 wide in the box of 400
        // starts at 0 for factor 0, at 190 for 0.5 and at 380 for 1.
        const float left = (box.x - r.size.x) * HorizontalFactor(anchor);
        // Y points up, so the block's top runs from its own height (factor 0, resting on the
        // bottom) to the box's height (factor 1). A block 24 high at factor 0.5 has its top at 100
        // + 12 = 112.
        const float top = VerticalFactor(anchor) * box.y + (1 - VerticalFactor(anchor)) * r.size.y;
        EXPECT_NEAR(minX, left, slack) << "anchor " << a;
        EXPECT_NEAR(maxX, left + r.size.x, slack) << "anchor " << a;
        // Vertically the ink is only bounded, not matched, since letters do not fill the full
        // height of a line.
        EXPECT_LE(maxY, top + slack) << "anchor " << a;
        EXPECT_GE(minY, top - r.size.y - slack) << "anchor " << a;
    }
}

TEST_F(TextLayoutTest, BoldColourAndSizeTagsChangeTheGlyphs) {
    const auto plain = Lay("WWW", {0, 0});
    const auto bold = Lay("<b>WWW</b>", {0, 0});
    EXPECT_GT(bold.size.x, plain.size.x);
    const auto big = Lay("a<size=40>a</size>", {0, 0});
    ASSERT_EQ(big.quads.size(), 2u);
    // Size 40 against Lay's default of 20 doubles the letter; the factor 1.5 leaves room for the
    // margin around each glyph, which need not grow in step.
    EXPECT_GT(big.quads[1].max.y - big.quads[1].min.y, 1.5f * (big.quads[0].max.y - big.quads[0].min.y));
    const auto coloured = Lay("a<color=#ff0000>b</color>", {0, 0});
    ASSERT_EQ(coloured.quads.size(), 2u);
    EXPECT_EQ(coloured.quads[0].color, Color::White());
    EXPECT_EQ(coloured.quads[1].color, Color(1, 0, 0, 1));
    const auto italic = Lay("<i>a</i>", {0, 0});
    EXPECT_GT(italic.quads.at(0).slant, 0.0f);
}

TEST_F(TextLayoutTest, BakesNewCharactersOnFirstUse) {
    // The version is taken before the glyph is asked for and compared after Flush, so the check
    // spans both steps. It needs a character that is not in the atlas yet, otherwise there would
    // be nothing to bake.
    const auto before = font->atlas()->version();
    const Glyph& divide = font->GetGlyph(U'\u00F7');
    EXPECT_TRUE(divide.present);
    EXPECT_GT(divide.size.x, 0.0f);
    font->Flush();
    EXPECT_GT(font->atlas()->version(), before);
    // A character the face lacks still lays out (as the face's missing-glyph box).
    EXPECT_FALSE(font->GetGlyph(U'\u4E2D').present);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    // The bytes C3 B7 carry the bits of F7, the division sign. The z also ends the hex escape; a
    // letter from a to f there would be read as part of it.
    EXPECT_EQ(DecodeUtf8("a\xC3\xB7z"), std::u32string(U"a\u00F7z"));
    EXPECT_EQ(DecodeUtf8("\xFF"), std::u32string(U"\uFFFD"));
    // E2 opens a three-byte sequence that stops after two. The unfinished pair gives one
    // replacement character, not one for each byte.
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), std::u32string(U"\uFFFD"));
}

}  // namespace
}  // namespace Eng
