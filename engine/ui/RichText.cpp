// Parsing of the rich-text tags into styled runs.
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace Eng {

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

// Names must be lower case, since ParseTagColor lowers the value before comparing.
constexpr NamedColor kNamedColors[] = {
    {"red", {1, 0, 0, 1}},          {"green", {0, 0.5f, 0, 1}},
    {"blue", {0, 0, 1, 1}},         {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},      {"yellow", {1, 1, 0, 1}},
    {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.647f, 0, 1}},  {"purple", {0.5f, 0, 0.5f, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"lime", {0, 1, 0, 1}},
    {"navy", {0, 0, 0.5f, 1}},      {"teal", {0, 0.5f, 0.5f, 1}},
    {"olive", {0.5f, 0.5f, 0, 1}},  {"maroon", {0.5f, 0, 0, 1}},
    {"silver", {0.753f, 0.753f, 0.753f, 1}}, {"aqua", {0, 1, 1, 1}},
    {"fuchsia", {1, 0, 1, 1}},      {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    {"darkblue", {0, 0, 0.545f, 1}},
};

// Returns -1 for anything that is not a hex digit, which makes ParseTagColor refuse the whole
// colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class TagKind { Bold, Italic, Color, Size };

// `color` and `size` are filled only in opening tags of that kind; a closing tag carries just its
// kind.
struct Tag {
    TagKind kind;
    bool closing = false;
    std::optional<Color> color;
    std::optional<float> size;

    explicit Tag(TagKind k, bool close = false) : kind(k), closing(close) {}
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Removes one matching pair of quotes. The length check keeps a lone quote from counting as both
// ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The tag written between '<' and '>', or none when it is not one we know.
std::optional<Tag> ParseTag(std::string_view body) {
    // Makes tag names case-insensitive. The match is exact, so a body with extra spaces, such as
    // "b ", is no tag.
    const std::string lower = Lower(body);
    if (lower == "b") return Tag{TagKind::Bold};
    if (lower == "/b") return Tag{TagKind::Bold, true};
    if (lower == "i") return Tag{TagKind::Italic};
    if (lower == "/i") return Tag{TagKind::Italic, true};
    if (lower == "/color") return Tag{TagKind::Color, true};
    if (lower == "/size") return Tag{TagKind::Size, true};
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (lower.rfind("color=", 0) == 0) {
        auto c = ParseTagColor(Unquote(body.substr(6)));
        if (!c) return std::nullopt;
        Tag t{TagKind::Color};
        t.color = c;
        return t;
    }
    if (lower.rfind("size=", 0) == 0) {
        std::string_view v = Unquote(body.substr(5));
        float size = 0.0f;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
        // The number must use up the whole value: "12" is taken, "12px" is refused, and so are
        // zero and negative sizes. A refused tag stays in the text as written.
        if (ec != std::errc() || end != v.data() + v.size() || size <= 0.0f)
            return std::nullopt;
        Tag t{TagKind::Size};
        t.size = size;
        return t;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Color> ParseTagColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1, so six digits give an opaque colour.
        float channels[4] = {1, 1, 1, 1};
        // The length is 6 or 8 here, so each step has a full pair of digits. "#FF8000" gives 1,
        // 128 / 255 (about 0.502) and 0.
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]);
            const int lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    const std::string lower = Lower(value);
    for (const auto& named : kNamedColors)
        if (named.name == lower) return named.color;
    return std::nullopt;
}

// Text gathers in `pending` while `open` holds the tags in force, innermost last. Each accepted
// tag first flushes the gathered text under the old style, then changes the stack. Empty input
// gives no runs.
std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<Tag> open;
    std::string pending;

    auto style = [&]() {
        TextRun r;
        // Goes from the outermost tag inwards, so an inner colour or size overrides the outer one,
        // and the outer one returns when the inner tag is popped.
        for (const Tag& t : open) {
            switch (t.kind) {
                case TagKind::Bold: r.bold = true; break;
                case TagKind::Italic: r.italic = true; break;
                case TagKind::Color: r.color = t.color; break;
                case TagKind::Size: r.size = t.size; break;
            }
        }
        return r;
    };
    auto flush = [&]() {
        if (pending.empty()) return;
        TextRun r = style();
        r.text = std::move(pending);
        // A moved-from string has unspecified content, so it is emptied explicitly before
        // gathering goes on.
        pending.clear();
        // Joins neighbours of equal style: "a<b></b>b" flushes "a" and later "b", both plain, and
        // ends as the single run "ab".
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.bold == r.bold && last.italic == r.italic && last.color == r.color &&
                last.size == r.size) {
                last.text += r.text;
                return;
            }
        }
        runs.push_back(std::move(r));
    };

    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const auto tag = ParseTag(text.substr(i + 1, close - i - 1));
                bool consumed = false;
                // An opening tag is always accepted, a closing one only if it matches the
                // innermost open tag. In "<b><i>x</b>" the "</b>" does not match the italic tag
                // and stays as text.
                if (tag && !tag->closing) {
                    flush();
                    open.push_back(*tag);
                    consumed = true;
                } else if (tag && !open.empty() && open.back().kind == tag->kind) {
                    flush();
                    open.pop_back();
                    consumed = true;
                }
                if (consumed) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only this one character is taken literally, and the scan resumes right behind it. In "a
        // < b <i>c</i>" the first '<' pairs with the '>' of "<i>" and is no tag, yet "<i>" itself
        // is still found afterwards.
        pending.push_back(text[i]);
        ++i;
    }
    // Writes out the text after the last tag; tags never closed apply up to the end.
    flush();
    return runs;
}

// Uses the same parser as the styled text, so both agree on what counts as a tag: unknown or
// unmatched tags remain in the result.
std::string PlainText(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseRichText(text)) out += r.text;
    return out;
}

}  // namespace Eng
