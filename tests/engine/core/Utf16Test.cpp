// UTF-16 little-endian conversion: exact bytes, round trips and refused inputs.
#include "engine/core/Utf16.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using Eng::InvalidUtf8;
using Eng::Utf16LeToUtf8;
using Eng::Utf8ToUtf16Le;

// Compares conversions between UTF-8 and UTF-16 with byte strings written out by hand, low byte
// first. This helper builds them from numbers because a literal turned into a string would end at
// its first zero byte, and ASCII text in UTF-16 has a zero in each unit. A table of valid texts
// runs in both directions; the other tests cover byte order marks, malformed input and single code
// points.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

struct KnownText {
    // Becomes the suffix of the test's name, so it must be unique and consist of letters, digits
    // and underscores.
    const char* name;
    std::string utf8;
    std::string utf16;
};

class Utf16Known : public ::testing::TestWithParam<KnownText> {};

TEST_P(Utf16Known, EncodesToTheExactUnitsAndBack) {
    const KnownText& c = GetParam();
    EXPECT_EQ(Utf8ToUtf16Le(c.utf8), c.utf16);
    // The strict mode must not change the result for valid text.
    EXPECT_EQ(Utf8ToUtf16Le(c.utf8, InvalidUtf8::Throw), c.utf16);
    EXPECT_EQ(Utf16LeToUtf8(c.utf16), c.utf8);
}

// The sizes step from no bytes to a pair of units, with U+FFFF as the last code point that fits
// one unit. For U+1F600 the pair comes from 0x1F600 - 0x10000 = 0xF600: the upper ten bits give
// 0xD83D, the lower ten 0xDE00, stored as 3D D8 00 DE.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16Known,
    ::testing::Values(KnownText{"empty", "", ""},
                      KnownText{"ascii", "{\"a\"}", Bytes({'{', 0, '"', 0, 'a', 0, '"', 0, '}', 0})},
                      KnownText{"two_byte", "\xC3\xA9", Bytes({0xE9, 0x00})},
                      KnownText{"three_byte", "\xE2\x82\xAC", Bytes({0xAC, 0x20})},
                      KnownText{"last_bmp", "\xEF\xBF\xBF", Bytes({0xFF, 0xFF})},
                      KnownText{"surrogate_pair", "\xF0\x9F\x98\x80", Bytes({0x3D, 0xD8, 0x00, 0xDE})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16, SkipsALeadingByteOrderMarkOnly) {
    EXPECT_EQ(Utf16LeToUtf8(Bytes({0xFF, 0xFE, 'x', 0})), "x");
    // A second mark is text, not a mark.
    EXPECT_EQ(Utf16LeToUtf8(Bytes({0xFF, 0xFE, 0xFF, 0xFE})), "\xEF\xBB\xBF");
}

TEST(Utf16, RefusesBytesThatAreNoUtf16Text) {
    for (const std::string& bad : {Bytes({'a', 0, 'b'}),          // odd length
                                   Bytes({0x3D, 0xD8}),           // high half at the end
                                   Bytes({0x3D, 0xD8, 'a', 0}),   // high half before a plain unit
                                   Bytes({0x00, 0xDE, 'a', 0})})  // low half alone
        EXPECT_THROW(Utf16LeToUtf8(bad), std::runtime_error) << testing::PrintToString(bad);
}

TEST(Utf16, MalformedUtf8IsReplacedPerByteOrRefused) {
    struct Case {
        std::string utf8;
        std::string replaced;
    };
    // U+FFFD, the replacement character, with its low byte first.
    const std::string fffd = Bytes({0xFD, 0xFF});
    // Marks are counted per refused byte, not per sequence: in E2 28 A1 the first and last byte
    // become one mark each, and the valid 28 between them survives as '('.
    const Case cases[] = {
        {"\xFF", fffd},                                          // no lead byte
        {"a\xC3", "a" + std::string(1, '\0') + fffd},            // cut sequence
        {"\xC0\xAF", fffd + fffd},                               // overlong '/'
        {"\xED\xA0\x80", fffd + fffd + fffd},                    // encoded surrogate half
        {"\xE2\x28\xA1", fffd + Bytes({'(', 0}) + fffd},         // bad continuation
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf16Le(c.utf8), c.replaced) << testing::PrintToString(c.utf8);
        EXPECT_THROW(Utf8ToUtf16Le(c.utf8, InvalidUtf8::Throw), std::runtime_error);
    }
}

TEST(Utf16, OneCodePointBecomesItsUtf8AndNonCharactersNothing) {
    EXPECT_EQ(Eng::Utf8OfCodePoint(U'5'), "5");
    EXPECT_EQ(Eng::Utf8OfCodePoint(0xE9), "\xC3\xA9");
    EXPECT_EQ(Eng::Utf8OfCodePoint(0x20AC), "\xE2\x82\xAC");
    EXPECT_EQ(Eng::Utf8OfCodePoint(0x1F600), "\xF0\x9F\x98\x80");
    // Half of a surrogate pair is no character, and 0x110000 is one past the last code point; both
    // give an empty string, not an exception.
    EXPECT_EQ(Eng::Utf8OfCodePoint(0xD800), "");
    EXPECT_EQ(Eng::Utf8OfCodePoint(0x110000), "");
}

}  // namespace
