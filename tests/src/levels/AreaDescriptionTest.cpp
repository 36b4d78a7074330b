// Reading an area description, and the error that names the file and the member at fault.
#include "src/levels/AreaDescription.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace Halvren::LevelBased {
namespace {

// The file name handed in beside the JSON. The texts under test are built in memory rather than
// read from this path, and each expected message starts with it.
const char* kFile = "Levels/Generated/area_x.json";

// Parses a new object on each call, so a test may alter its copy without touching the others. The
// positions rise along the track, 14 < 28 < 40 < 46 <= 60 (gates, finish, end points, track
// length), and the fault cases break this order one place at a time. Keep that chain when changing
// a number here.
nlohmann::json Valid() {
    return nlohmann::json::parse(R"({
      "trackLength": 60,
      "gates": [
        {"z": 14,
         "player": {"positive": {"operation": "Plus", "value": 5}, "negative": {"operation": "Subtract", "value": 4}},
         "bot": {"positive": {"operation": "Multiply", "value": 2}, "negative": {"operation": "Divide", "value": 3}}},
        {"z": 28,
         "player": {"positive": {"operation": "Plus", "value": 0}, "negative": {"operation": "Divide", "value": 2}},
         "bot": {"positive": {"operation": "Plus", "value": 9}, "negative": {"operation": "Subtract", "value": 7}}}
      ],
      "finish": {"z": 40},
      "endPoints": {"player": {"x": -1, "z": 46}, "bot": {"x": 1, "z": 46}}
    })");
}

// Gives the message of a refused description, or an empty string when it is accepted. The empty
// string never equals an expected message, since those begin with the file name, so a fault that
// goes unnoticed fails its case. An exception of another type is not caught here and fails the
// whole test.
std::string ErrorOf(const nlohmann::json& json) {
    try {
        AreaDescription::FromJson(json, kFile, "area_x");
    } catch (const AreaDescriptionError& error) {
        return error.what();
    }
    return "";
}

TEST(AreaDescription, ReadsTheTrackGatesFinishAndEndPoints) {
    const AreaDescription area = AreaDescription::FromJson(Valid(), kFile, "area_x");
    EXPECT_EQ(area.areaId, "area_x");
    EXPECT_EQ(area.trackLength, 60.0f);
    // Asserted rather than expected, because the lines below index into the gates.
    ASSERT_EQ(area.gates.size(), 2u);
    EXPECT_EQ(area.gates[0].z, 14.0f);
    EXPECT_EQ(area.gates[0].player.positive.operation, "Plus");
    EXPECT_EQ(area.gates[0].player.positive.value, 5);
    EXPECT_EQ(area.gates[0].bot.negative.operation, "Divide");
    EXPECT_EQ(area.gates[0].bot.negative.value, 3);
    // Zero is a legal value: it is the lower end of the range that the "negative value" case below
    // quotes.
    EXPECT_EQ(area.gates[1].player.positive.value, 0);
    EXPECT_EQ(area.finishZ, 40.0f);
    EXPECT_EQ(area.playerEndPoint.x, -1.0f);
    EXPECT_EQ(area.botEndPoint.z, 46.0f);
    EXPECT_FALSE(area.IsTutorialArea());
}

TEST(AreaDescription, TheTutorialAreaHasAStopLineAndMayKeepSlots) {
    nlohmann::json json = Valid();
    // Having this member is what makes an area the tutorial one. The stop line at 24 passes
    // because it lies before the finish at 40; the table below refuses 41.
    json["tutorial"] = {{"stopLine", 24}};
    // Accepted only because "tutorial" was added above. The same flag on an area without that
    // member is one of the faults in the table below.
    json["gates"][1]["bot"]["negative"]["tutorialDisabled"] = true;
    const AreaDescription area = AreaDescription::FromJson(json, kFile, "area_x");
    // Must hold before the next line, which dereferences the optional stop line.
    ASSERT_TRUE(area.IsTutorialArea());
    EXPECT_EQ(*area.stopLineZ, 24.0f);
    EXPECT_TRUE(area.gates[1].bot.negative.tutorialDisabled);
    // The flag belongs to a single slot: the neighbour in the same gate leaves it out and reads as
    // false.
    EXPECT_FALSE(area.gates[1].bot.positive.tutorialDisabled);
}

TEST(AreaDescription, AFaultNamesTheFileAndTheMember) {
    struct Case {
        const char* what;
        // Changes a valid description in place, so that the fault it makes is the one reported.
        std::function<void(nlohmann::json&)> spoil;
        // The message after the file name, compared in full: a change of wording in the reader has
        // to be made here too.
        const char* error;
    };
    const std::string prefix = std::string(kFile) + ": ";
    // Some cases sit on a boundary or settle which check speaks first. A finish at 60 equals the
    // track length and is refused, while an end point may lie at 60 and fails only at 61. That
    // same finish also passes both end points at 46, yet the message is about the track, so the
    // finish is checked against the track before the end points are checked against it. The
    // misspelt "gatse" is added beside an intact "gates", so an unknown member is a fault even
    // when nothing is missing.
    const Case cases[] = {
        {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); }, "the description: must be an object, not []"},
        {"missing member", [](nlohmann::json& j) { j.erase("finish"); }, "finish: is missing"},
        {"misspelt member", [](nlohmann::json& j) { j["gatse"] = 1; }, "gatse: is not a member of an area description (misspelt?)"},
        {"no gates", [](nlohmann::json& j) { j["gates"] = nlohmann::json::array(); }, "gates: must list at least one gate"},
        {"gate out of order", [](nlohmann::json& j) { j["gates"][1]["z"] = 10; },
         "gates[1].z: must be greater than the previous gate's z"},
        {"text for a number", [](nlohmann::json& j) { j["gates"][0]["z"] = "14"; }, "gates[0].z: must be a number, not \"14\""},
        {"unknown operation", [](nlohmann::json& j) { j["gates"][0]["bot"]["positive"]["operation"] = "Times"; },
         "gates[0].bot.positive.operation: must be one of Plus, Multiply, Subtract, Divide, not \"Times\""},
        {"negative in a positive slot", [](nlohmann::json& j) { j["gates"][1]["player"]["positive"]["operation"] = "Divide"; },
         "gates[1].player.positive.operation: a positive slot takes Plus or Multiply, not Divide"},
        {"positive in a negative slot", [](nlohmann::json& j) { j["gates"][0]["player"]["negative"]["operation"] = "Plus"; },
         "gates[0].player.negative.operation: a negative slot takes Subtract or Divide, not Plus"},
        {"fractional value", [](nlohmann::json& j) { j["gates"][0]["player"]["negative"]["value"] = 2.5; },
         "gates[0].player.negative.value: must be a whole number, not 2.5"},
        {"negative value", [](nlohmann::json& j) { j["gates"][0]["player"]["negative"]["value"] = -3; },
         "gates[0].player.negative.value: must be a whole number from 0 to 2147483647, not -3"},
        {"finish before the last gate", [](nlohmann::json& j) { j["finish"]["z"] = 20; },
         "finish.z: must be greater than the last gate's z"},
        {"finish past the track", [](nlohmann::json& j) { j["finish"]["z"] = 60; },
         "finish.z: must lie before the end of the track (trackLength)"},
        {"end point before the finish", [](nlohmann::json& j) { j["endPoints"]["bot"]["z"] = 39; },
         "endPoints.bot.z: must be greater than the finish's z"},
        {"end point past the track", [](nlohmann::json& j) { j["endPoints"]["player"]["z"] = 61; },
         "endPoints.player.z: must lie on the track (at most trackLength)"},
        {"kept slot outside the tutorial", [](nlohmann::json& j) { j["gates"][0]["bot"]["negative"]["tutorialDisabled"] = true; },
         "gates[0].bot.negative.tutorialDisabled: only the tutorial area (with \"tutorial\") has such slots"},
        {"stop line past the finish", [](nlohmann::json& j) { j["tutorial"] = {{"stopLine", 41}}; },
         "tutorial.stopLine: must lie before the finish"},
    };
    for (const Case& c : cases) {
        // A new copy for every case, so that one fault does not carry over into the next.
        nlohmann::json json = Valid();
        c.spoil(json);
        // The case's name is printed on a mismatch, and as this is not an assertion the remaining
        // cases still run.
        EXPECT_EQ(ErrorOf(json), prefix + c.error) << c.what;
    }
}

TEST(AreaDescription, ANestedValueIsQuotedShort) {
    // Valid JSON within the reader's depth limit, whose whole text is far longer than the quote.
    const std::size_t depth = 90;
    // Makes the track length 90 arrays inside one another, 180 brackets when written out. The
    // message is to quote the first 37 and add "...", 40 characters in all.
    const std::string text = "{\"trackLength\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
    try {
        AreaDescription::Parse(text, kFile, "area_x");
        FAIL() << "no error";
    } catch (const AreaDescriptionError& error) {
        EXPECT_EQ(std::string(error.what()),
                  std::string(kFile) + ": trackLength: must be a number, not " + std::string(37, '[') + "...");
    }
}

TEST(AreaDescription, TextThatIsNoJsonIsRefusedWithItsFile) {
    // Cut short, a number no double holds (which the reader reports as out of range), and
    // nesting deeper than the call stack could walk.
    const std::string deep = std::string(80'000, '[') + std::string(80'000, ']');
    // All three must end in the same kind of error, although they fail in different ways inside
    // the reader. The third text holds 160,000 brackets.
    for (const std::string& text : {std::string("{\"trackLength\": "), std::string("{\"trackLength\": 1e400}"),
                                    "{\"trackLength\": " + deep + "}"}) {
        try {
            AreaDescription::Parse(text, kFile, "area_x");
            // Does not leave the loop, so the other texts are still tried. Only the first 40
            // characters are printed, because one of the texts is huge.
            ADD_FAILURE() << "no error for " << text.substr(0, 40);
        } catch (const AreaDescriptionError& error) {
            // Searching backwards from position 0 can match only at the start, so this is a
            // "starts with" test. What follows the prefix is left unchecked.
            EXPECT_EQ(std::string(error.what()).rfind(std::string(kFile) + ": is not valid JSON: ", 0), 0u)
                << error.what();
        } catch (const std::exception& error) {
            // Reached by any other standard exception, such as one of the JSON library's own that
            // got through without being turned into an error that names the file. It has to come
            // after the more specific handler.
            ADD_FAILURE() << "not named with its file: " << error.what();
        }
    }
}

}  // namespace
}  // namespace Halvren::LevelBased
