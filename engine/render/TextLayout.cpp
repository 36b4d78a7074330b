// Line breaking and glyph placement.
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <optional>

namespace Eng {

namespace {

// Turns styled runs into positioned glyph rectangles by way of one flat list of characters.
// Flatten gives each character its own style, ScanLine is called repeatedly to cut the list into
// index ranges, and LayoutText places the glyphs of those ranges once the total height is known.
// Measuring and placing apply the same kerning and advances, so a change to one must be made in
// the other or the alignment drifts.
struct Item {
    char32_t cp;
    bool bold;
    bool italic;
    Color color;
    float size;
};

// Dropping the carriage return makes a CR LF pair count as one break, and a tab becomes a plain
// space the line can wrap at.
std::vector<Item> Flatten(const std::vector<TextRun>& runs, const TextLayoutOptions& options) {
    std::vector<Item> items;
    for (const TextRun& run : runs) {
        const Color color = run.color.value_or(options.color);
        const float size = run.size.value_or(options.fontSize);
        for (char32_t cp : DecodeUtf8(run.text)) {
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            items.push_back({cp, run.bold, run.italic, color, size});
        }
    }
    return items;
}

struct Line {
    std::size_t begin, end;  // items; trailing spaces left out
    float width;
    float maxSize;
};

float Scale(const Font& font, float size) { return size / font.bakeSize(); }

// Pairs that mix bold and regular get no kerning; otherwise the later character's size scales it.
float Kern(Font& font, const Item& prev, const Item& it) {
    return prev.bold == it.bold ? font.Kerning(prev.cp, it.cp, it.bold) * Scale(font, it.size) : 0.0f;
}

float Advance(Font& font, const std::vector<Item>& items, std::size_t i, std::optional<std::size_t> prev) {
    const Item& it = items[i];
    float adv = font.GetGlyph(it.cp, it.bold).advance * Scale(font, it.size);
    if (prev) adv += Kern(font, items[*prev], it);
    return adv;
}

// Scans one line from `start`; sets `next` to where the following line begins and `more` to
// whether there is one.
Line ScanLine(Font& font, const std::vector<Item>& items, std::size_t start, float maxWidth,
              float baseSize, std::size_t& next, bool& more) {
    float width = 0.0f, contentWidth = 0.0f, maxSize = 0.0f;
    std::size_t contentEnd = start;
    std::optional<std::size_t> lastBreak;  // a space the line may break at
    float widthAtBreak = 0.0f;
    float maxSizeAtBreak = 0.0f;
    std::optional<std::size_t> prev;
    auto make = [&](std::size_t end, float w, float size) {
        return Line{start, end, w, size > 0.0f ? size : baseSize};
    };
    for (std::size_t i = start; i < items.size(); ++i) {
        const char32_t cp = items[i].cp;
        if (cp == '\n') {
            next = i + 1;
            more = true;
            // The newline's own size counts, so a blank line is as tall as the run its newline
            // came from.
            return make(contentEnd, contentWidth, std::max(maxSize, items[i].size));
        }
        const float adv = Advance(font, items, i, prev);
        // A space never triggers a wrap, and a line's first item is always accepted, so a box
        // narrower than one glyph still moves forward. With a width of 100 and unkerned glyphs of
        // 20, "abc def" overflows at e (120): the line ends at the space with width 60, and d is
        // scanned again on the next line. Without a space to break at, the word is split before
        // the item that did not fit.
        if (maxWidth > 0.0f && cp != ' ' && width + adv > maxWidth && i > start) {
            Line line = lastBreak ? make(*lastBreak, widthAtBreak, maxSizeAtBreak)
                                  : make(contentEnd, contentWidth, maxSize);
            next = lastBreak ? *lastBreak + 1 : i;
            // Spaces that would open the next line are dropped.
            while (next < items.size() && items[next].cp == ' ') ++next;
            more = next < items.size();
            return line;
        }
        // Only the first space after a word is recorded, so the saved width excludes the whole
        // gap.
        if (cp == ' ' && i > start && items[i - 1].cp != ' ') {
            lastBreak = i;
            widthAtBreak = contentWidth;
            maxSizeAtBreak = maxSize;
        }
        width += adv;
        maxSize = std::max(maxSize, items[i].size);
        if (cp != ' ') {
            contentWidth = width;
            contentEnd = i + 1;
        }
        prev = i;
    }
    next = items.size();
    more = false;
    return make(contentEnd, contentWidth, maxSize);
}

}  // namespace

TextLayoutResult LayoutText(Font& font, const std::vector<TextRun>& runs,
                            const TextLayoutOptions& options, Vec2 boxSize) {
    TextLayoutResult result;
    const std::vector<Item> items = Flatten(runs, options);
    const float wrapWidth = options.wordWrap ? boxSize.x : 0.0f;

    std::vector<Line> lines;
    // The body runs at least once, so empty text still yields one line of the default size; a
    // trailing newline likewise adds an empty last line.
    for (std::size_t start = 0, next = 0; ; start = next) {
        bool more = false;
        lines.push_back(ScanLine(font, items, start, wrapWidth, options.fontSize, next, more));
        if (!more) break;
    }

    const float lineFactor = (font.ascent() - font.descent() + font.lineGap()) / font.bakeSize();
    float height = 0.0f, width = 0.0f;
    for (const Line& l : lines) {
        height += l.maxSize * lineFactor * options.lineSpacing;
        width = std::max(width, l.width);
    }
    result.size = {width, height};
    result.lineCount = static_cast<int>(lines.size());

    const float hx = HorizontalFactor(options.alignment);
    const float vy = VerticalFactor(options.alignment);
    // The block's top edge: upper alignment puts it at the box's top, lower at height above
    // the bottom, middle centres it.
    const float top = vy * boxSize.y + (1.0f - vy) * height;

    float lineTop = top;
    for (const Line& l : lines) {
        // Mixed sizes share one baseline, set by the line's largest size.
        const float baseline = lineTop - l.maxSize * font.ascent() / font.bakeSize();
        float x = (boxSize.x - l.width) * hx;
        std::optional<std::size_t> prev;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const Item& it = items[i];
            const float s = Scale(font, it.size);
            if (prev) x += Kern(font, items[*prev], it);
            const Glyph& g = font.GetGlyph(it.cp, it.bold);
            // A glyph without width makes no quad but still advances x.
            if (g.size.x > 0.0f) {
                GlyphQuad q;
                // Glyph offsets grow downwards; box space grows upwards.
                q.min = {x + g.offset.x * s, baseline - (g.offset.y + g.size.y) * s};
                q.max = {x + (g.offset.x + g.size.x) * s, baseline - g.offset.y * s};
                q.atlasRect = g.pixelRect;
                q.color = it.color;
                q.slant = it.italic ? 0.2f * (q.max.y - q.min.y) : 0.0f;
                result.quads.push_back(q);
            }
            x += g.advance * s;
            prev = i;
        }
        lineTop -= l.maxSize * lineFactor * options.lineSpacing;
    }
    return result;
}

Vec2 MeasureText(Font& font, const std::vector<TextRun>& runs, const TextLayoutOptions& options,
                 float maxWidth) {
    TextLayoutOptions o = options;
    // The width alone decides wrapping here, overriding the caller's setting. Alignment and box
    // height move quads without changing the size, so fixed values do.
    o.wordWrap = maxWidth > 0.0f;
    o.alignment = TextAnchor::UpperLeft;
    return LayoutText(font, runs, o, {maxWidth, 0.0f}).size;
}

}  // namespace Eng
