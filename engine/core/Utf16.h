// UTF-8 text to UTF-16 little-endian bytes (no byte-order mark) and back, for files kept in the
// platform's wide-text form; one code point to UTF-8, for typed characters.
#pragma once

#include <string>
#include <string_view>

namespace Eng {

enum class InvalidUtf8 {
    // A malformed sequence becomes U+FFFD (one per offending byte), as a text writer does.
    Replace,
    // A malformed sequence throws std::runtime_error.
    Throw,
};

// The bytes of the result are the little-endian code units, two bytes each; no byte-order mark
// is written. Encoded surrogate halves and overlong forms count as malformed.
std::string Utf8ToUtf16Le(std::string_view utf8, InvalidUtf8 invalid = InvalidUtf8::Replace);

// One code point as UTF-8; empty for a surrogate half or a value past U+10FFFF, which are
// no characters.
std::string Utf8OfCodePoint(char32_t codePoint);

// A leading byte-order mark is skipped. Throws std::runtime_error on an odd byte count or an
// unpaired surrogate, since either means the bytes are not such a text at all.
std::string Utf16LeToUtf8(std::string_view bytes);

}  // namespace Eng
