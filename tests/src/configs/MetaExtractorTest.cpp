// Splitting configuration texts into meta block and value.
#include "src/configs/MetaExtractor.h"

#include <gtest/gtest.h>

#include "src/configs/ConfigErrors.h"

namespace Vorn::Configs {
namespace {

// Fixes the rules by which SplitConfig turns one text into a ConfigMeta and a value. The marker
// and the brace block after it are cut out, the block is parsed as the meta, and what remains is
// the value. Text without a marker passes through whole. Failures come in two kinds: a block that
// cannot be found, and one that cannot be read.
TEST(MetaExtractor, SplitsMarkerColonObjectAndValue) {
    const Config config = MetaExtractor().SplitConfig(R"(_meta:{"type":"every_time","priority":2}[1,2])");
    EXPECT_EQ(config.meta.type, "every_time");
    EXPECT_EQ(config.meta.priority, 2);
    EXPECT_FALSE(config.meta.abTestName.has_value());
    EXPECT_EQ(config.value, "[1,2]");
}

// "Type" with a capital still sets type, so member names match regardless of case. The absent
// priority stays 0.
TEST(MetaExtractor, ReadsEveryMetaMemberAndKeepsNestedBracesOfTheValue) {
    const Config config = MetaExtractor().SplitConfig(
        R"(_meta:{"Type":"concrete_version","appVersion":"1.2","abTestName":"t","abVariant":"b"}{"a":{"b":1}})");
    EXPECT_EQ(config.meta.type, "concrete_version");
    EXPECT_EQ(config.meta.priority, 0);
    EXPECT_EQ(config.meta.appVersion, "1.2");
    EXPECT_EQ(config.meta.abTestName, "t");
    EXPECT_EQ(config.meta.abVariant, "b");
    EXPECT_EQ(config.value, R"({"a":{"b":1}})");
}

TEST(MetaExtractor, TextWithoutMarkerIsAllValueWithDefaultMeta) {
    const Config config = MetaExtractor().SplitConfig(R"({"x":1})");
    EXPECT_EQ(config.meta, ConfigMeta{});
    EXPECT_EQ(config.meta.type, "forever");
    EXPECT_EQ(config.value, R"({"x":1})");
}

// Cutting is literal. In the first text two leading spaces, " : " and " [3]" join into three
// spaces, a colon, two spaces and [3]. In the second a quote follows the marker, so the colon
// stays and the value is no longer valid JSON.
TEST(MetaExtractor, KeepsWhatStandsBeforeTheMarkerAndBetweenMarkerAndBlock) {
    // The colon only goes when it follows the marker directly.
    const Config spaced = MetaExtractor().SplitConfig(R"(  _meta : {"priority":1} [3])");
    EXPECT_EQ(spaced.meta.priority, 1);
    EXPECT_EQ(spaced.value, "   :  [3]");

    const Config inside = MetaExtractor().SplitConfig(R"({"_meta":{"priority":4},"v":1})");
    EXPECT_EQ(inside.meta.priority, 4);
    EXPECT_EQ(inside.value, R"({"":,"v":1})");
}

TEST(MetaExtractor, RefusesABlockThatDoesNotOpenOrClose) {
    // In turn: no opening brace, no closing brace, and nothing after the marker. The message
    // repeats the full text.
    for (const char* text : {"_meta:[1,2]", R"(_meta:{"type":"forever"[1])", "x _meta"}) {
        try {
            MetaExtractor().SplitConfig(text);
            FAIL() << "expected a failure for " << text;
        } catch (const ConfigError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Could not extract meta. \n") + text);
        }
    }
}

// The braces match here, so the split succeeds. It is the string given for the numeric priority
// that fails, as a parse error.
TEST(MetaExtractor, RefusesABlockThatIsNotAMeta) {
    EXPECT_THROW(MetaExtractor().SplitConfig(R"(_meta:{"priority":"high"}[1])"), ConfigParseError);
}

}  // namespace
}  // namespace Vorn::Configs
