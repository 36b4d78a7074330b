// Version conversion of save documents before they are parsed.
#include "src/saves/SaveConverter.h"

#include <gtest/gtest.h>

#include "src/saves/DropOlderSavesConverter.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Saves {
namespace {

// The whole line as it is logged when a save is dropped, with the class name in dotted form and
// the goal version 8. It has to change along with the minimum that the test passes to
// DropOlderSavesConverter.
const char* kDropLine =
    "Using <color=yellow>Vorn.Saves.DropOlderSavesConverter</color> to convert save into "
    "<color=green>8</color> version";

// The version is a document and not an int, so that a case can pass the number 8 as well as the
// text "8".
SaveDocument WithVersion(SaveDocument version) {
    return {{"header", {{"saveDate", {{"$date", "2023-11-14T22:13:20.123Z"}}}, {"serializationVersion", version}}},
            {"LevelSave", {{"Level", 3}}}};
}

// When dropped is true the result must be an empty object; otherwise it must equal the input.
struct VersionCase {
    const char* name;
    SaveDocument document;
    bool dropped;
};

// The case name is what ctest lists after the test name (the default would print raw bytes).
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class DropOlderSaves : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DropOlderSaves, DropsOnlyBelowTheMinimum) {
    // Made before the conversion runs, so that the converter's log lines land in its capture.
    Eng::Testing::EngineHarness harness;
    SaveConverter converter;
    converter.AddConverter(std::make_unique<DropOlderSavesConverter>(8));
    auto result = converter.ConvertToLatest(GetParam().document);
    // A dropped save is still a value, namely an empty object. An empty optional comes back only
    // for an absent input, as the next test shows.
    ASSERT_TRUE(result.has_value());
    if (GetParam().dropped) {
        EXPECT_EQ(*result, SaveDocument::object());
        EXPECT_EQ(harness.capture().Count(kDropLine), 1u);
    } else {
        // Compares the whole document, so a version given as the text "8" must also stay text when
        // no step runs.
        EXPECT_EQ(*result, GetParam().document);
        EXPECT_FALSE(harness.capture().Contains("Using"));
    }
}

// The boundary is inclusive: 8 is kept and 5 is dropped. Text is compared by its number, so "7" is
// dropped and "8" is kept. A header without a version counts as too old, but a document with no
// header at all is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropOlderSaves,
    ::testing::Values(VersionCase{"Older", WithVersion(5), true},
                      VersionCase{"VersionMissing", {{"header", SaveDocument::object()}, {"LevelSave", 1}}, true},
                      VersionCase{"Minimum", WithVersion(8), false},
                      VersionCase{"NewerThanCurrent", WithVersion(9), false},
                      VersionCase{"VersionAsText", WithVersion("8"), false},
                      VersionCase{"OlderAsText", WithVersion("7"), true},
                      VersionCase{"NoHeader", {{"LevelSave", {{"Level", 3}}}}, false}),
    [](const auto& info) { return info.param.name; });

// Records the order it ran in and leaves a mark in the document.
class MarkingConverter : public IncrementalSaveConverter {
public:
    MarkingConverter(std::int32_t from, std::int32_t goal, std::string mark)
        : from_(from), goal_(goal), mark_(std::move(mark)) {}
    // Matches one exact version, so whether a step runs depends on what the steps before it have
    // set.
    bool CanConvertFromVersion(std::int32_t version) const override { return version == from_; }
    std::int32_t GoalVersion() const override { return goal_; }

protected:
    // On the first step the key does not exist yet; indexing creates a null, and push_back turns
    // that into an array.
    void ConvertInternal(SaveDocument& json) const override { json["marks"].push_back(mark_); }

private:
    std::int32_t from_, goal_;
    std::string mark_;
};

// Registered out of order on purpose. From version 5 the order by goal is 5to6, 6to7, then the
// three steps with goal 8.
TEST(SaveConverter, AppliesStepsByGoalVersionAndSetsTheVersionAsText) {
    Eng::Testing::EngineHarness harness;
    SaveConverter converter;
    converter.AddConverter(std::make_unique<MarkingConverter>(6, 7, "6to7"));
    converter.AddConverter(std::make_unique<MarkingConverter>(5, 6, "5to6"));
    converter.AddConverter(std::make_unique<MarkingConverter>(7, 8, "7to8a"));
    converter.AddConverter(std::make_unique<MarkingConverter>(8, 8, "8to8"));
    converter.AddConverter(std::make_unique<MarkingConverter>(7, 8, "7to8b"));

    auto result = converter.ConvertToLatest(WithVersion(5));

    // Goal-8 steps keep their registration order, each asked at its turn: after 7to8a the
    // version reads "8", so 8to8 runs and 7to8b does not.
    EXPECT_EQ((*result)["marks"], SaveDocument({"5to6", "6to7", "7to8a", "8to8"}));
    // The input held the number 5, but a conversion leaves the version behind as text, so readers
    // after it must accept both forms.
    EXPECT_EQ((*result)["header"]["serializationVersion"], "8");
    // One line for each step that ran; the skipped 7to8b must not log.
    EXPECT_EQ(harness.capture().Count("Using <color=yellow>"), 4u);
    EXPECT_EQ(converter.ConvertToLatest(std::nullopt), std::nullopt);
}

TEST(SaveConverter, HeaderThatIsNoObjectFails) {
    SaveConverter converter;
    converter.AddConverter(std::make_unique<DropOlderSavesConverter>(8));
    // Unlike a missing header, which passes through, a header of the wrong type is an error.
    EXPECT_THROW(converter.ConvertToLatest(SaveDocument{{"header", 3}}), std::runtime_error);
}

}  // namespace
}  // namespace Vorn::Saves
