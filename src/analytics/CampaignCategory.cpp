// The category of an advertising campaign, read from the campaign's name.
#include "src/analytics/CampaignCategory.h"

// Reads a category from a campaign name written in one of two forms. extractCategory guards
// CategoryOf, which first repairs malformed UTF-8, then either splits a name starting with "0|" at
// its bars or tries four patterns in a fixed order. The bar form lowers its result through
// ToLowerInvariant, while the patterns give a fixed word or the bracketed text as written. The
// patterns are compiled on first use and shared by later calls. The macro must come before
// pcre2.h, because it selects the 8-bit functions behind the unsuffixed names.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cwctype>
#include <locale>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"

namespace Vorn::Analytics {

namespace {

// One compiled pattern, case-insensitive and Unicode-aware. Matching is thread-safe: each
// search has its own match data.
class Pattern {
public:
    explicit Pattern(const char* pattern) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        // PCRE2_UCP makes \s follow Unicode properties. PCRE2_UTF makes each search check that its
        // text is valid UTF-8 and fail otherwise, which is why CategoryOf repairs the name
        // beforehand.
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                              PCRE2_CASELESS | PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
        if (code_ == nullptr) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(error, message, sizeof(message));
            // Throwing from the constructor leaks nothing, as code_ is null here. For a static
            // local, the next call tries the construction again.
            throw std::logic_error(std::string("Campaign pattern ") + pattern +
                                   " does not compile: " + reinterpret_cast<const char*>(message));
        }
    }
    ~Pattern() { pcre2_code_free(code_); }
    // Copies are ruled out because two owners would free the same compiled code.
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // Whether `text` holds a match; with `group`, also that named group's text.
    bool Search(const std::string& text, const char* group = nullptr,
                std::string* captured = nullptr) const {
        // Sized from the pattern, so there is room for the offsets of every group. The smart
        // pointer frees it on each way out, the throws below included.
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
            pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
        if (!match) throw std::bad_alloc();
        const int found = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                                      0, 0, match.get(), nullptr);
        // No match is an ordinary answer. The other negative codes are real failures, such as a
        // reached match limit, and must not pass for "not found".
        if (found == PCRE2_ERROR_NOMATCH) return false;
        if (found < 0) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(found, message, sizeof(message));
            throw std::runtime_error(std::string("Campaign search failed: ") +
                                     reinterpret_cast<const char*>(message));
        }
        if (group != nullptr && captured != nullptr) {
            const int number =
                pcre2_substring_number_from_name(code_, reinterpret_cast<PCRE2_SPTR>(group));
            if (number < 0) throw std::logic_error(std::string("No group ") + group);
            const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.get());
            // Group n has its byte offsets at 2n and 2n + 1. For "[a] [b] [c] [shooter]" the
            // category is group 1 with offsets 13 and 20, which cuts out the 7 bytes "shooter". A
            // group that took no part in the match gives an empty text.
            const PCRE2_SIZE start = ovector[2 * number];
            const PCRE2_SIZE end = ovector[2 * number + 1];
            *captured = start == PCRE2_UNSET ? std::string() : text.substr(start, end - start);
        }
        return true;
    }

private:
    pcre2_code* code_ = nullptr;
};

// A code point in lower case by the Unicode rules of the C.UTF-8 locale (plain ASCII rules
// where the system has no such locale).
char32_t LowerCodePoint(char32_t code) {
    static const std::optional<std::locale> utf8 = []() -> std::optional<std::locale> {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return std::nullopt;
        }
    }();
    // ASCII is handled without the locale, so these letters come out the same on every system.
    if (code < 0x80) return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
    if (!utf8) return code;
    return static_cast<char32_t>(
        std::use_facet<std::ctype<wchar_t>>(*utf8).tolower(static_cast<wchar_t>(code)));
}

// `text` (valid UTF-8) in lower case, as the invariant culture lowers it, code point by code
// point over the text's UTF-16 form.
std::string ToLowerInvariant(const std::string& text) {
    const std::string units = Eng::Utf8ToUtf16Le(text);
    auto unitAt = [&units](std::size_t at) {
        return static_cast<char32_t>(static_cast<unsigned char>(units[at]) |
                                     (static_cast<unsigned char>(units[at + 1]) << 8));
    };
    std::string lowered;
    lowered.reserve(units.size());
    auto put = [&lowered](char32_t unit) {
        lowered += static_cast<char>(unit & 0xFF);
        lowered += static_cast<char>((unit >> 8) & 0xFF);
    };
    // Steps through little-endian units of two bytes; width becomes 4 when a surrogate pair was
    // read, so that its second half is not visited again.
    for (std::size_t at = 0; at + 1 < units.size();) {
        char32_t code = unitAt(at);
        std::size_t width = 2;
        if (code >= 0xD800 && code < 0xDC00 && at + 3 < units.size()) {
            const char32_t low = unitAt(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // Joins a surrogate pair into one code point: 0xD801 0xDC00 gives 0x10000 + (1 <<
                // 10) + 0 = 0x10400. Its lower case 0x10428 is split again below into 0xD801
                // 0xDC28.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                width = 4;
            }
        }
        const char32_t lower = LowerCodePoint(code);
        if (lower < 0x10000) {
            put(lower);
        } else {
            put(0xD800 + ((lower - 0x10000) >> 10));
            put(0xDC00 + ((lower - 0x10000) & 0x3FF));
        }
        at += width;
    }
    return Eng::Utf16LeToUtf8(lowered);
}

std::string CategoryOf(const std::string& name) {
    // Each malformed byte becomes U+FFFD, as a text reader decoding the name would make it, so
    // the patterns see the same characters it would.
    const std::string campaign =
        Eng::Utf16LeToUtf8(Eng::Utf8ToUtf16Le(name, Eng::InvalidUtf8::Replace));
    // With position 0, rfind can match only at the start, so this is a prefix test that does not
    // scan the whole name.
    if (campaign.rfind("0|", 0) == 0) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t bar = campaign.find('|', start);
            parts.push_back(
                campaign.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            // The last part has no bar after it, so it is stored before the loop ends. Empty parts
            // are kept and hold their place in the count.
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        // "0|a|b|RPG" gives "rpg", and "0|a|b" with its three parts gives "other". "0|a|b|" has an
        // empty fourth part and so gives an empty category, not "other".
        return parts.size() > 3 ? ToLowerInvariant(parts[3]) : "other";
    }
    static const Pattern install(R"(\[install.*?\])");
    static const Pattern purch(R"(\[purch.*?\])");
    static const Pattern value(R"(\[value.*?\])");
    // Only whitespace may stand between the parts: "[a] x [b] [c] [d]" has no run of four and ends
    // as "other".
    static const Pattern fourth(R"((?:\[.*?\]\s*?){3}\[(?<category>.*?)\])");
    // The order of the tests decides, not the place in the name: "[value7] [Install US]" gives
    // "install".
    if (install.Search(campaign)) return "install";
    if (purch.Search(campaign)) return "purch";
    if (value.Search(campaign)) return "value";
    std::string category;
    // The text keeps its case here, unlike in the bar form: "[a] [b] [c] [RPG]" gives "RPG".
    if (fourth.Search(campaign, "category", &category)) return category;
    return "other";
}

}  // namespace

std::string extractCategory(const std::string& campaign) {
    try {
        return CategoryOf(campaign);
    } catch (const std::exception& error) {
        Eng::Log::Error("Error while reading the category of the campaign \"" + campaign +
                        "\": " + error.what());
        return "other";
    }
}

}  // namespace Vorn::Analytics
