// Date-times in the save document, and the UTF-16 text form.
#include "src/saves/SaveDocument.h"

#include <gtest/gtest.h>

#include "engine/core/Utf16.h"

namespace Vorn::Saves {
namespace {

using Eng::Utf16LeToUtf8;
using Eng::Utf8ToUtf16Le;

// Each row pairs a text with its Unix milliseconds, or with nullopt where parsing must refuse it.
TEST(SaveDateTime, ParsesIsoTextInItsUsualForms) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> ms;
    };
    // The fraction is read by place, so ".1" is 100 ms, and digits past the third are cut:
    // ".1234567" gives 123. The offset is subtracted, so 23:13:20+01:00 is 22:13:20 UTC, and a
    // text without a zone counts as UTC. February 29 passes in 2024 but not in 2023. Hour 24, a
    // space for the "T", a dot without digits and trailing text are refused.
    for (const Case& c : {Case{"1970-01-01T00:00:00Z", 0}, Case{"2023-11-14T22:13:20.123Z", 1'700'000'000'123},
                          Case{"2023-11-14T22:13:20.1234567Z", 1'700'000'000'123},
                          Case{"2023-11-14T22:13:20.1Z", 1'700'000'000'100},
                          Case{"2023-11-14T23:13:20.123+01:00", 1'700'000'000'123},
                          Case{"2023-11-14T22:13:20", 1'700'000'000'000}, Case{"1969-12-31T23:59:59.999Z", -1},
                          Case{"2024-02-29T00:00:00Z", 1'709'164'800'000}, Case{"2023-02-29T00:00:00Z", std::nullopt},
                          Case{"2023-11-14 22:13:20Z", std::nullopt}, Case{"2023-11-14T24:00:00Z", std::nullopt},
                          Case{"2023-11-14T22:13:20.Z", std::nullopt}, Case{"2023-11-14T22:13:20Zjunk", std::nullopt},
                          Case{"", std::nullopt}}) {
        EXPECT_EQ(SaveDateTime::ParseIso8601(c.text), c.ms) << c.text;
    }
}

TEST(SaveDateTime, WritesMillisecondsAndTruncatesBelow) {
    // 999 microseconds on top of .123 would round to .124, so the expected .123 proves that the
    // rest is cut off.
    const auto time = SaveDateTime::FromUnixMilliseconds(1'700'000'000'123) + std::chrono::microseconds(999);
    EXPECT_EQ(SaveDateTime::ToDocument(time), SaveDocument({{"$date", "2023-11-14T22:13:20.123Z"}}));
    // Before 1970 the canonical form, as Extended JSON does.
    EXPECT_EQ(SaveDateTime::FromUnixMillisecondsToDocument(-1),
              SaveDocument({{"$date", {{"$numberLong", "-1"}}}}));
    // One millisecond before the epoch must come back as -1 and not collapse to 0.
    EXPECT_EQ(SaveDateTime::ToUnixMilliseconds(SaveDateTime::FromUnixMilliseconds(-1)), -1);
    // This count does not fit the time type, and the call must throw instead of wrapping around.
    EXPECT_THROW(SaveDateTime::FromUnixMilliseconds(std::numeric_limits<std::int64_t>::max()), std::out_of_range);
    EXPECT_THROW(SaveDateTime::ToUnixMilliseconds(SaveDocument("soon")), std::invalid_argument);
    // A bare number is taken as milliseconds, while text that is no date is refused.
    EXPECT_EQ(SaveDateTime::ToUnixMilliseconds(SaveDocument(1500)), 1500);
}

TEST(SaveText, Utf16LittleEndianRoundTripAndFaults) {
    // The characters need one, three and four bytes in UTF-8, and one, one and two units in
    // UTF-16, which makes 8 bytes.
    const std::string text = "a€𝄞";
    const std::string utf16 = Utf8ToUtf16Le(text);
    // The length is given because the second byte is zero and would end the literal early. U+20AC
    // is stored as ac 20, and U+1D11E as the surrogate pair d834 dd1e, low byte first.
    EXPECT_EQ(utf16, std::string("a\0\xac\x20\x34\xd8\x1e\xdd", 8));
    EXPECT_EQ(Utf16LeToUtf8(utf16), text);
    // Three bytes cannot be split into two-byte units.
    EXPECT_THROW(Utf16LeToUtf8("abc"), std::runtime_error);
    // A high surrogate with nothing after it; the next line has a low surrogate with nothing
    // before it.
    EXPECT_THROW(Utf16LeToUtf8(std::string("\x34\xd8", 2)), std::runtime_error);
    EXPECT_THROW(Utf16LeToUtf8(std::string("\x1e\xdd", 2)), std::runtime_error);
}

}  // namespace
}  // namespace Vorn::Saves
