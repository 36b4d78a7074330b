// Untrusted JSON: bounded nesting and short quotes in error texts.
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace Eng {
namespace {

// Feeds ParseJsonText documents of chosen depth and broken tokens, and checks that both refusals
// and quoted excerpts stay bounded. Nested() builds the text by repeating an opening and a closing
// part around a value, so its depth argument is the nesting depth. The table runs it at the limit,
// one beyond it and far beyond it.
std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]",
                   const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

struct NestingCase {
    const char* name;
    std::string text;
    bool accepted;
};

// GoogleTest finds this overload when it prints a parameter. Without it a failure message could
// carry the 80,000 brackets of a case.
void PrintTo(const NestingCase& c, std::ostream* out) { *out << c.name; }

class JsonNesting : public ::testing::TestWithParam<NestingCase> {};

TEST_P(JsonNesting, DeeperThanTheLimitIsAParseError) {
    const NestingCase& c = GetParam();
    if (c.accepted) {
        EXPECT_NO_THROW(ParseJsonText<nlohmann::ordered_json>(c.text));
    } else {
        // The limit must hold for both the ordered and the plain JSON type.
        EXPECT_THROW(ParseJsonText<nlohmann::ordered_json>(c.text), nlohmann::json::parse_error);
        EXPECT_THROW(ParseJsonText<nlohmann::json>(c.text), nlohmann::json::parse_error);
    }
}

// The limit itself is still accepted. The sibling case opens 151 arrays but is 51 deep, so a count
// of brackets that ignored the closing ones would get it wrong. Case names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonNesting,
    ::testing::Values(
        NestingCase{"ArraysAtTheLimit", Nested(kMaxJsonDepth), true},
        NestingCase{"ArraysOneDeeper", Nested(kMaxJsonDepth + 1), false},
        NestingCase{"ObjectsOneDeeper", Nested(kMaxJsonDepth + 1, "{\"a\":", "}"), false},
        // What would crash a recursive walk: tens of thousands of levels.
        NestingCase{"EightyThousandArrays", Nested(80'000), false},
        NestingCase{"EightyThousandUnclosed", std::string(80'000, '['), false},
        // Brackets inside strings, escaped quotes included, are text.
        NestingCase{"BracketsInStrings", "[\"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"]",
                    true},
        NestingCase{"ManySiblingsAreNotDepth", "[" + Nested(50) + "," + Nested(50) + "," + Nested(50) + "]",
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonText, ParseErrorsQuoteOnlyTheStartOfALongToken) {
    const std::string text = "[\"" + std::string(100'000, 'x');  // a string that never ends
    try {
        ParseJsonText(text);
        FAIL() << "parsed";
    } catch (const nlohmann::json::parse_error& error) {
        // The token has 100,000 characters, so a message that quoted all of it would fail here.
        EXPECT_LT(std::string(error.what()).size(), 400u);
        EXPECT_NE(std::string(error.what()).find("missing closing quote"), std::string::npos) << error.what();
    }
}

TEST(JsonText, ExcerptsAreShortAndNeverSplitACharacter) {
    EXPECT_EQ(Excerpt("short"), "short");
    EXPECT_EQ(Excerpt(std::string(100, 'a'), 10), std::string(10, 'a') + "...");
    // "é" is two bytes; a cut at byte 10 would fall inside the fifth one.
    std::string accents;
    for (int i = 0; i < 20; ++i) accents += "\xC3\xA9";
    // Nine bytes hold four whole characters and half of the fifth, so the excerpt backs up to byte
    // 8.
    EXPECT_EQ(Excerpt(accents, 9), accents.substr(0, 8) + "...");

    const auto deep = nlohmann::ordered_json::parse(Nested(90));
    const std::string quoted = JsonExcerpt(deep, 20);
    EXPECT_EQ(quoted, std::string(20, '[') + "...");
    const auto wide = nlohmann::json::parse("{\"k\":\"" + std::string(10'000, 'v') + "\",\"n\":[1,2,3]}");
    // Room for 80 characters and the three dots.
    EXPECT_LE(JsonExcerpt(wide).size(), 83u);
    EXPECT_EQ(JsonExcerpt(nlohmann::json::parse("{\"a\":[1,true,null]}")), "{\"a\":[1,true,null]}");
}

}  // namespace
}  // namespace Eng
