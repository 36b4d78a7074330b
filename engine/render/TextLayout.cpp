// Rich-text parsing, line breaking and glyph placement.
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace Eng {

namespace {

struct Item {
    char32_t cp;
    FontStyle style;
    Color color;
    float size;
    bool italic;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct TagState {
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0;
    int italic = 0;
};

// Applies the tag in `tag` (without brackets); false when it is no tag we know.
bool ApplyTag(std::string_view tag, TagState& st) {
    const std::string t = Lower(tag);
    if (t == "b") return ++st.bold, true;
    if (t == "/b") return st.bold = std::max(0, st.bold - 1), true;
    if (t == "i") return ++st.italic, true;
    if (t == "/i") return st.italic = std::max(0, st.italic - 1), true;
    if (t == "/color") {
        if (st.colors.size() > 1) st.colors.pop_back();
        return true;
    }
    if (t == "/size") {
        if (st.sizes.size() > 1) st.sizes.pop_back();
        return true;
    }
    if (t.rfind("color=", 0) == 0) {
        std::string_view value = std::string_view(tag).substr(6);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        Color c;
        if (!ParseColor(value, c)) return false;
        st.colors.push_back(c);
        return true;
    }
    if (t.rfind("size=", 0) == 0) {
        float v = 0.0f;
        const std::string num = t.substr(5);
        auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
        if (ec != std::errc() || v <= 0.0f) return false;
        st.sizes.push_back(v);
        return true;
    }
    return false;
}

std::vector<Item> Parse(std::string_view text, const TextStyle& style) {
    std::vector<Item> items;
    TagState st;
    st.colors.push_back(style.color);
    st.sizes.push_back(style.fontSize);
    auto push = [&](std::string_view part) {
        for (char32_t cp : DecodeUtf8(part)) {
            const bool bold = style.fontStyle == FontStyle::Bold || st.bold > 0;
            items.push_back({cp, bold ? FontStyle::Bold : FontStyle::Regular, st.colors.back(),
                             st.sizes.back(), st.italic > 0});
        }
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (style.richText && text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1), st)) {
                i = close + 1;
                continue;
            }
        }
        std::size_t next = style.richText ? text.find('<', i + 1) : std::string_view::npos;
        if (next == std::string_view::npos) next = text.size();
        push(text.substr(i, next - i));
        i = next;
    }
    return items;
}

struct Line {
    std::size_t begin, end;  // items, trailing spaces excluded
    float width;
    float maxSize;
};

float Scale(const Font& font, float size) { return size / font.bakeSize(); }

// Advance of item i after item `prev` (kerning only within the same face).
float Advance(Font& font, const std::vector<Item>& items, std::size_t i, std::optional<std::size_t> prev) {
    const Item& it = items[i];
    float adv = font.GetGlyph(it.cp, it.style).advance;
    if (prev && items[*prev].style == it.style) adv += font.Kerning(items[*prev].cp, it.cp, it.style);
    return adv * Scale(font, it.size);
}

// Scans one line from `start`; sets `next` to where the following line begins and returns
// false in `more` when the text ended.
Line ScanLine(Font& font, const std::vector<Item>& items, std::size_t start, float maxWidth,
              float baseSize, std::size_t& next, bool& more) {
    float width = 0.0f, contentWidth = 0.0f, maxSize = 0.0f;
    std::size_t contentEnd = start;
    std::optional<std::size_t> lastBreak;  // a space the line may break at
    float widthAtBreak = 0.0f;
    std::optional<std::size_t> prev;
    auto finish = [&](std::size_t end, float w) {
        return Line{start, end, w, maxSize > 0.0f ? maxSize : baseSize};
    };
    for (std::size_t i = start; i < items.size(); ++i) {
        const char32_t cp = items[i].cp;
        if (cp == '\n') {
            next = i + 1;
            more = true;
            return finish(contentEnd, contentWidth);
        }
        const float adv = Advance(font, items, i, prev);
        if (maxWidth > 0.0f && cp != ' ' && width + adv > maxWidth && i > start) {
            Line line = lastBreak ? finish(*lastBreak, widthAtBreak) : finish(contentEnd, contentWidth);
            next = lastBreak ? *lastBreak + 1 : i;
            // Spaces that would open the next line are dropped.
            while (next < items.size() && items[next].cp == ' ') ++next;
            more = next < items.size();
            return line;
        }
        if (cp == ' ' && i > start && items[i - 1].cp != ' ') {
            lastBreak = i;
            widthAtBreak = contentWidth;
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
    return finish(contentEnd, contentWidth);
}

std::vector<Line> BreakLines(Font& font, const std::vector<Item>& items, float maxWidth, float baseSize) {
    std::vector<Line> lines;
    std::size_t start = 0;
    bool more = true;
    while (more) {
        std::size_t next = start;
        lines.push_back(ScanLine(font, items, start, maxWidth, baseSize, next, more));
        start = next;
    }
    return lines;
}

}  // namespace

bool ParseColor(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') {
        std::string_view hex = text.substr(1);
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        std::vector<int> v;
        for (char c : hex) {
            const int n = nibble(c);
            if (n < 0) return false;
            v.push_back(n);
        }
        float ch[4] = {1, 1, 1, 1};
        if (v.size() == 3 || v.size() == 4) {
            for (std::size_t i = 0; i < v.size(); ++i) ch[i] = static_cast<float>(v[i] * 17) / 255.0f;
        } else if (v.size() == 6 || v.size() == 8) {
            for (std::size_t i = 0; i < v.size() / 2; ++i) {
                ch[i] = static_cast<float>(v[2 * i] * 16 + v[2 * i + 1]) / 255.0f;
            }
        } else {
            return false;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {
        {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},       {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},    {"lime", {0, 1, 0, 1}},        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}}, {"cyan", {0, 1, 1, 1}},   {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 0.65f, 0, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    const std::string lower = Lower(text);
    for (const Named& n : names) {
        if (lower == n.name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

TextLayoutResult LayoutText(Font& font, std::string_view text, const TextStyle& style, Vec2 boxSize) {
    TextLayoutResult result;
    const std::vector<Item> items = Parse(text, style);
    const float wrapWidth = style.wordWrap ? boxSize.x : 0.0f;
    const std::vector<Line> lines = BreakLines(font, items, wrapWidth, style.fontSize);
    const float lineFactor = (font.ascent() - font.descent() + font.lineGap()) / font.bakeSize();

    float height = 0.0f;
    for (const Line& l : lines) height += l.maxSize * lineFactor * style.lineSpacing;
    float width = 0.0f;
    for (const Line& l : lines) width = std::max(width, l.width);
    result.size = {width, height};
    result.lineCount = static_cast<int>(lines.size());

    const int a = static_cast<int>(style.alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = boxSize.y;
    if (row == 1) top = boxSize.y * 0.5f + height * 0.5f;
    if (row == 2) top = height;

    float lineTop = top;
    for (const Line& l : lines) {
        const float lineHeight = l.maxSize * lineFactor * style.lineSpacing;
        const float baseline = lineTop - l.maxSize * font.ascent() / font.bakeSize();
        float x = 0.0f;
        if (column == 1) x = (boxSize.x - l.width) * 0.5f;
        if (column == 2) x = boxSize.x - l.width;
        std::optional<std::size_t> prev;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const Item& it = items[i];
            const float s = Scale(font, it.size);
            if (prev && items[*prev].style == it.style) x += font.Kerning(items[*prev].cp, it.cp, it.style) * s;
            const Glyph& g = font.GetGlyph(it.cp, it.style);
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
        lineTop -= lineHeight;
    }
    return result;
}

Vec2 MeasureText(Font& font, std::string_view text, const TextStyle& style, float maxWidth) {
    TextStyle s = style;
    s.wordWrap = maxWidth > 0.0f;
    return LayoutText(font, text, s, {maxWidth, 0.0f}).size;
}

std::string VisibleText(std::string_view text) {
    std::string out;
    TagState st;
    st.colors.push_back(Color::White());
    st.sizes.push_back(1.0f);
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1), st)) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

}  // namespace Eng
