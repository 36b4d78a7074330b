// Amounts: the text form, the total order with not-a-number, comparing with other objects.
#include "src/wallet/Amount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

namespace Vorn::Wallet {
namespace {

// One row of the table: the value goes through Amount's text form and is compared with the text.
// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct TextCase {
    const char* name;
    double value;
    const char* text;
};

// Below a thousand the fraction is cut off, above it two decimals are rounded. 999499 / 1000 is
// 999.499 and prints as 999.50k, while 999500 / 1000 is the tie 999.5, which goes to 1000 and so
// moves on to M. Negative values get no suffix and stop at the lowest 32-bit integer.
const TextCase kTextCases[] = {
    {"Zero", 0, "0"},
    {"BelowAThousandIsTruncated", 999.9, "999"},
    {"JustBelowAThousand", 999, "999"},
    {"AThousand", 1000, "1.00k"},
    {"OneAndAHalfThousand", 1500, "1.50k"},
    {"RoundsToTwoDecimals", 999499, "999.50k"},
    {"NearestIntegerTiesToEvenCarriesToTheNextSuffix", 999500, "1.00M"},
    {"Millions", 2500000, "2.50M"},
    {"NegativeIsTruncatedTowardZero", -1500.7, "-1500"},
    {"LastSuffix", 1.5e45, "1.50Gg"},
    {"PastTheSuffixes", 1e48, "Infinity"},
    {"InfiniteEndsAsInfinity", std::numeric_limits<double>::infinity(), "Infinity"},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {"HugeNegativeSaturates", -1e12, "-2147483648"},
};

class AmountText : public ::testing::TestWithParam<TextCase> {};

TEST_P(AmountText, MatchesTheWalletsTextForm) { EXPECT_EQ(Amount(GetParam().value).ToString(), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Cases, AmountText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Amount, NotANumberLiesBelowEveryValueAndEqualityIsTheDoubles) {
    const Amount nan = std::numeric_limits<double>::quiet_NaN();
    const Amount lowest = -std::numeric_limits<double>::infinity();
    EXPECT_TRUE(nan < lowest);
    // The ordering operators agree with CompareTo, where not-a-number ties with itself, but
    // equality follows the double, where it differs from itself.
    EXPECT_TRUE(nan <= nan);
    EXPECT_TRUE(nan >= nan);
    EXPECT_FALSE(nan == nan);
    EXPECT_EQ(nan.CompareTo(nan), 0);
    EXPECT_EQ(Amount(1).CompareTo(Amount(2)), -1);
    EXPECT_EQ(Amount(2).CompareTo(nan), 1);
    EXPECT_TRUE(Amount(5) >= 5);
    EXPECT_TRUE(Amount(5) == 5.0);
    EXPECT_EQ(Amount(2) + 3, Amount(5));
    EXPECT_EQ(Amount(2) - Amount(3.5), Amount(-1.5));
    const double back = Amount(7);
    EXPECT_EQ(back, 7.0);
    // The two zeros compare equal as doubles, so an unordered container needs them to have equal
    // hashes.
    EXPECT_EQ(std::hash<Amount>{}(Amount(0.0)), std::hash<Amount>{}(Amount(-0.0)));
    std::unordered_set<Amount> set{Amount(1), Amount(1.0), Amount(2)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Amount, ComparingWithNothingAnswersGreaterAndWithAnotherKindFails) {
    // An empty any stands for nothing, and even a negative amount is greater than that.
    EXPECT_EQ(Amount(-5).CompareTo(std::any()), 1);
    EXPECT_EQ(Amount(3).CompareTo(std::any(Amount(4))), -1);
    try {
        // A double converts to Amount elsewhere, but inside an any the held type must be Amount
        // itself.
        Amount(3).CompareTo(std::any(3.0));
        FAIL() << "a double is not an Amount";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Object must be of type Amount");
    }
}

}  // namespace
}  // namespace Vorn::Wallet
