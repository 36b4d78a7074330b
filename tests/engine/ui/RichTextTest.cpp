// Splitting texts at their rich-text tags.
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace Eng {
namespace {

// Each input text is parsed into styled runs, which are written out as one bracketed string and
// compared with the expected string from a table. The string shows where runs split as well as
// their styles, so a run cut in the wrong place fails even if the text is right. A separate test
// checks the variant that returns the bare text.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        out += "[";
        if (r.bold) out += "b ";
        if (r.italic) out += "i ";
        if (r.color) {
            // The longest output is nine characters and a space plus the terminator, well within
            // the buffer. Adding 0.5 before the cast rounds to the nearest byte, so a channel
            // parsed from 80 hex prints as 80 again.
            char buf[32];
            std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X ", int(r.color->r * 255 + 0.5f),
                          int(r.color->g * 255 + 0.5f), int(r.color->b * 255 + 0.5f),
                          int(r.color->a * 255 + 0.5f));
            out += buf;
        }
        if (r.size) out += "s" + std::to_string(int(*r.size)) + " ";
        out += r.text + "]";
    }
    return out;
}

// In the crossed case "<b><i>x</b></i>y" the bold closer does not match the innermost open tag, so
// it stays as text. The italic closer then matches, and y is still bold.
struct Case {
    const char* text;
    const char* runs;
};

const Case kCases[] = {
    {"plain", "[plain]"},
    {"<b>Level</b> 3", "[b Level][ 3]"},
    {"<color=red>Error</color>: x", "[#FF0000FF Error][: x]"},
    {"<color=#00FF0080>half</color>", "[#00FF0080 half]"},
    {"<color=\"yellow\">q</color>", "[#FFFF00FF q]"},
    {"<b><color=#0000FF>both</color> bold</b>", "[b #0000FFFF both][b  bold]"},
    {"<size=20>small</size>", "[s20 small]"},
    // Unknown tags, bad values and stray closers stay as text; open tags run to the end.
    {"a <u>b</u>", "[a <u>b</u>]"},
    {"<color=nope>x</color>", "[<color=nope>x</color>]"},
    {"x</b>y", "[x</b>y]"},
    {"<b>open", "[b open]"},
    {"<b><i>x</b></i>y", "[b i x</b>][b y]"},
    {"1 < 2 > 0", "[1 < 2 > 0]"},
    {"<B>caps</B>", "[b caps]"},
};

class RichTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextCases, SplitsIntoStyledRuns) {
    EXPECT_EQ(Describe(ParseRichText(GetParam().text)), GetParam().runs);
}

// No name generator is given, so the tests are numbered by table position, and inserting a row
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, RichTextCases, ::testing::ValuesIn(kCases));

TEST(RichText, PlainTextDropsOnlyRecognisedTags) {
    EXPECT_EQ(PlainText("<color=green>Input:</color> Tap <u>x</u>"), "Input: Tap <u>x</u>");
}

}  // namespace
}  // namespace Eng
