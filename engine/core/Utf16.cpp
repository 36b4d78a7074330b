// UTF-8 text to UTF-16 little-endian bytes (no byte-order mark) and back.
#include "engine/core/Utf16.h"

#include <cstdint>
#include <stdexcept>

namespace Eng {

namespace {

// Converts text between UTF-8 and UTF-16 little-endian bytes by way of single code points.
// NextCodePoint decodes and validates UTF-8, and PutUnit and PutUtf8 append the encoded form
// without checking it, so their callers must pass valid values. Malformed UTF-8 is replaced or
// thrown on as the caller chooses, whereas malformed UTF-16 throws in every case.
constexpr char32_t kReplacement = 0xFFFD;

// Marks a malformed sequence; no code point has this value.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Reads one code point at `i` and advances past it. A malformed sequence gives kInvalid and
// advances one byte only, so that the next byte is tried as a new lead.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes; a lower result is an overlong form, such
    // as C0 80, which decodes to 0.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kInvalid;
    }
    if (i + length > text.size()) {
        ++i;
        return kInvalid;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += length;
    return cp;
}

// Shifts write the low byte first whatever the host's byte order: 0x20AC becomes AC 20.
void PutUnit(std::string& out, std::uint32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}

void PutUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string Utf8OfCodePoint(char32_t codePoint) {
    // Code point 0 passes this test and gives a string of one zero byte, not an empty one.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return {};
    std::string out;
    PutUtf8(out, codePoint);
    return out;
}

std::string Utf8ToUtf16Le(std::string_view utf8, InvalidUtf8 invalid) {
    std::string out;
    // An upper bound: one input byte yields at most one two-byte unit, and a four-byte sequence
    // yields two units.
    out.reserve(utf8.size() * 2);
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, i);
        // Must come before the range test below, which would otherwise split kInvalid into
        // surrogates.
        if (cp == kInvalid) {
            if (invalid == InvalidUtf8::Throw) throw std::runtime_error("Not UTF-8 text");
            cp = kReplacement;
        }
        if (cp >= 0x10000) {
            // U+1F600 gives v = 0xF600, hence the units D83D and DE00.
            const char32_t v = cp - 0x10000;
            PutUnit(out, 0xD800 + (v >> 10));
            PutUnit(out, 0xDC00 + (v & 0x3FF));
        } else {
            PutUnit(out, cp);
        }
    }
    return out;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
    if (bytes.size() % 2 != 0) throw std::runtime_error("Not UTF-16 text: odd number of bytes");
    auto unit = [&](std::size_t i) {
        // The unsigned casts keep bytes from 0x80 up from being sign-extended into the upper bits.
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i])) |
               (static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
    };
    std::size_t i = 0;
    // Only a mark at the start is dropped; a later U+FEFF is kept as a character.
    if (bytes.size() >= 2 && unit(0) == 0xFEFF) i = 2;
    std::string out;
    out.reserve(bytes.size() / 2);
    for (; i < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // i + 3 is the last byte of the low half, so a high half at the end of the text is
            // caught before it is read past.
            if (i + 3 >= bytes.size()) throw std::runtime_error("Not UTF-16 text: broken surrogate pair");
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) throw std::runtime_error("Not UTF-16 text: broken surrogate pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low half; the loop's own step then passes the high half.
            i += 2;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            throw std::runtime_error("Not UTF-16 text: broken surrogate pair");
        }
        PutUtf8(out, cp);
    }
    return out;
}

}  // namespace Eng
