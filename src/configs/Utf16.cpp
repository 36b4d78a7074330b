// UTF-8 text to UTF-16 little-endian bytes (no byte-order mark) and back.
#include "src/configs/Utf16.h"

#include <stdexcept>

namespace Vorn::Configs {

namespace {

// Converts between UTF-8 strings and UTF-16 little-endian bytes by way of single code points.
// Encoding is lenient: NextCodePoint replaces malformed input and always moves forward, and
// PutUnit writes the result as one unit or a surrogate pair. Decoding is strict: it joins the
// pairs, hands each code point to PutUtf8 and throws on broken input.
constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at `i`, advancing it; malformed input gives U+FFFD for one byte.
char32_t NextCodePoint(const std::string& text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this sequence length; anything below it is an overlong
    // form.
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
        return kReplacement;
    }
    // The whole sequence has to fit before its continuation bytes are read. A cut-off one costs
    // only its lead byte, and reading goes on at the next byte.
    if (i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, values above the Unicode range and surrogates. For example C0 80
    // decodes to 0, below the minimum 0x80, so C0 is replaced, and the stray 80 is then replaced
    // on its own. A surrogate let through here would be written as a lone unit, which
    // DecodeUtf16Le refuses.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return cp;
}

// Low byte first, whatever the byte order of the machine.
void PutUnit(std::vector<std::uint8_t>& out, std::uint16_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

// Does no checking of its own; DecodeUtf16Le has ruled out lone surrogates before calling. U+20AC
// takes the three-byte branch and gives E2 82 AC.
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

std::vector<std::uint8_t> EncodeUtf16Le(const std::string& utf8) {
    std::vector<std::uint8_t> out;
    // An upper bound: a single byte yields at most one two-byte unit, and a four-byte sequence
    // yields a pair of four bytes.
    out.reserve(utf8.size() * 2);
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200
            // give DE00.
            const char32_t v = cp - 0x10000;
            PutUnit(out, static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            PutUnit(out, static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            PutUnit(out, static_cast<std::uint16_t>(cp));
        }
    }
    return out;
}

std::string DecodeUtf16Le(const std::vector<std::uint8_t>& bytes) {
    // With an even count, reading bytes[i + 1] in the loop stays in range.
    if (bytes.size() % 2 != 0) throw std::runtime_error("UTF-16 text has an odd number of bytes");
    std::string out;
    out.reserve(bytes.size() / 2);
    std::size_t i = 0;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) i = 2;
    for (; i < bytes.size(); i += 2) {
        const std::uint16_t unit = static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 3 >= bytes.size()) throw std::runtime_error("UTF-16 text ends inside a surrogate pair");
            const std::uint16_t low = static_cast<std::uint16_t>(bytes[i + 2] | (bytes[i + 3] << 8));
            if (low < 0xDC00 || low > 0xDFFF) throw std::runtime_error("UTF-16 text has an unpaired surrogate");
            // The reverse of the encoder's split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            PutUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
            // Skips the low surrogate; the loop's own step skips the high one.
            i += 2;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            throw std::runtime_error("UTF-16 text has an unpaired surrogate");
        } else {
            PutUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace Vorn::Configs
