// Joining the arrays stored under keys with a common prefix.
#include "src/configs/MultiConfig.h"

#include <gtest/gtest.h>

namespace Vorn::Configs {
namespace {

// Checks that JoinMultiConfig keeps the pairs whose key starts with the prefix and joins what is
// inside their arrays, in list order, into one array text. It works on characters, not on parsed
// JSON: outer whitespace is trimmed, then the first and last characters are cut.
TEST(MultiConfig, JoinsArraysOfMatchingKeysSkippingBlankTexts) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"level_1", R"([{"LevelId":"a"}])"},
        {"levels_order", R"({"MainLevelsOrder":["a"]})"},
        {"level_2", "  \r\n "},
        {"other", "[9]"},
        {"level_3", " [{\"LevelId\":\"b\"},{\"LevelId\":\"c\"}]\n"},
    };
    // "levels_order" starts with "level" but not with "level_".
    EXPECT_EQ(JoinMultiConfig(entries, "level_"), R"([{"LevelId":"a"},{"LevelId":"b"},{"LevelId":"c"}])");
}

TEST(MultiConfig, GivesAnEmptyArrayWithoutMatches) {
    EXPECT_EQ(JoinMultiConfig({{"a", "[1]"}}, "level_"), "[]");
    EXPECT_EQ(JoinMultiConfig({}, "level_"), "[]");
}

TEST(MultiConfig, CutsFirstAndLastCharacterWhateverTheyAre) {
    // The braces of the object are cut just as brackets would be, so the result is not valid JSON;
    // the join does not check its input.
    EXPECT_EQ(JoinMultiConfig({{"k1", "{\"a\":1}"}, {"k2", "[2]"}}, "k"), "[\"a\":1,2]");
}

TEST(MultiConfig, EmptyArraysAddNothing) {
    // An empty piece must not leave a stray comma. "x" is its own first and last character, so
    // nothing of it remains.
    const std::pair<std::vector<std::pair<std::string, std::string>>, std::string> cases[] = {
        {{{"k1", "[]"}, {"k2", "[2]"}}, "[2]"},
        {{{"k1", "[1]"}, {"k2", " [ \r\n ] "}}, "[1]"},
        {{{"k1", "[]"}, {"k2", "[]"}}, "[]"},
        {{{"k1", "x"}, {"k2", "[3]"}}, "[3]"},
    };
    for (const auto& [entries, joined] : cases) EXPECT_EQ(JoinMultiConfig(entries, "k"), joined);
}

}  // namespace
}  // namespace Vorn::Configs
