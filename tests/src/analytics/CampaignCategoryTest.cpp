// The category read from a campaign's name.
#include "src/analytics/CampaignCategory.h"

#include <gtest/gtest.h>

namespace Vorn::Analytics {
namespace {

// Runs extractCategory over a table of campaign names and compares each result with the expected
// category. A case reaches the test through GetParam, and its name becomes part of the test's
// name, so it must be unique and hold only letters, digits or underscores.
struct CategoryCase {
    const char* name;
    std::string campaign;
    std::string category;
};
// GoogleTest finds this by argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const CategoryCase& c, std::ostream* os) {
    *os << c.name;
}

class CampaignCategories : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CampaignCategories, AreReadFromTheName) {
    EXPECT_EQ(extractCategory(GetParam().campaign), GetParam().category);
}

// For "0|a|b|Arcade" the fourth part gives "arcade", while "0|a|b" has only three parts and gives
// "other". An install tag wins over the fourth bracketed part. The literal after \xff is split
// because "ace" are hex digits and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, CampaignCategories,
    ::testing::Values(CategoryCase{"FourthBarPart", "0|abc|def|Puzzle|x", "puzzle"},
                      CategoryCase{"ExactlyFourBarParts", "0|a|b|Arcade", "arcade"},
                      CategoryCase{"ThreeBarParts", "0|a|b", "other"},
                      CategoryCase{"BarPartLoweredBeyondAscii", "0|a|b|ÄRCADE ÉTÉ", "ärcade été"},
                      CategoryCase{"BarsWithoutTheLeadingZero", "1|a|b|Puzzle", "other"},
                      CategoryCase{"Install", "promo [Install_v2]", "install"},
                      CategoryCase{"InstallIgnoresCase", "[INSTALL]", "install"},
                      CategoryCase{"InstallBeforeTheFourthPart", "[a] [b] [c] [install]",
                                   "install"},
                      CategoryCase{"Purchase", "x [purchase] y", "purch"},
                      CategoryCase{"Value", "[Value-high]", "value"},
                      CategoryCase{"FourthBracketedPart", "[a] [b] [c] [shooter] [d]", "shooter"},
                      CategoryCase{"ThreeBracketedParts", "[a] [b] [c]", "other"},
                      CategoryCase{"NoBrackets", "summer sale", "other"},
                      CategoryCase{"Empty", "", "other"},
                      CategoryCase{"MalformedBytesAreReplacementCharacters",
                                   std::string("[a] [b] [c] [r\xff"
                                               "ace]"),
                                   "r\uFFFD"
                                   "ace"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vorn::Analytics
