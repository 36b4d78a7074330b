// Joining the arrays stored under keys with a common prefix.
#include "src/configs/MultiConfig.h"

#include <gtest/gtest.h>

namespace Vorn::Configs {
namespace {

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
    EXPECT_EQ(JoinMultiConfig({{"k1", "{\"a\":1}"}, {"k2", "[2]"}}, "k"), "[\"a\":1,2]");
    EXPECT_EQ(JoinMultiConfig({{"k1", "[]"}, {"k2", "[2]"}}, "k"), "[,2]");
}

}  // namespace
}  // namespace Vorn::Configs
