// The nesting check and the short quotes of untrusted JSON.
#include "engine/core/JsonText.h"

namespace Eng {

namespace {

// nlohmann's "unexpected token" kind of parse error: the text is not one a reader takes.
constexpr int kParseErrorId = 101;
// Long enough for the parser's reason and the token it stopped at.
constexpr std::size_t kParseErrorLimit = 160;

}  // namespace

void CheckJsonNesting(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character, a quote included
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth) {
                    throw nlohmann::json::parse_error::create(
                        kParseErrorId, i + 1,
                        "arrays and objects nest deeper than " + std::to_string(maxDepth) + " levels",
                        nullptr);
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
}

std::string Excerpt(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    std::size_t cut = limit;
    // Back up to the start of a UTF-8 sequence: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

namespace Detail {

void RethrowShortened(const nlohmann::json::parse_error& error) {
    const std::string_view what = error.what();
    if (what.size() <= kParseErrorLimit + 64) throw error;
    // "[json.exception.parse_error.101] parse error at line 1, column 9: <reason>"
    std::string_view reason = what;
    if (const std::size_t colon = what.find(": "); colon != std::string_view::npos) {
        reason = what.substr(colon + 2);
    }
    throw nlohmann::json::parse_error::create(error.id, error.byte, Excerpt(reason, kParseErrorLimit),
                                              nullptr);
}

}  // namespace Detail

}  // namespace Eng
