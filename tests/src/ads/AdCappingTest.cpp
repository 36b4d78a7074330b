// The interstitial cool-downs over the show history.
#include "src/ads/AdCapping.h"

#include <gtest/gtest.h>

#include "src/ads/AdsInfoProvider.h"
#include "tests/src/ads/AdsTestDoubles.h"

namespace Halvren::Core::Advertising {
namespace {

using Testing::ManualTime;

// secondsBefore counts back from the moment of the question, so a larger number is an older show.
// A history listed oldest first therefore has to descend, as 100 then 59 does; a rising pair would
// make the test move its clock backwards.
struct Show {
    std::string placement;
    AdWatchResult result;
    double secondsBefore;  // how long before the question the show ended
};

struct CappingCase {
    const char* name;
    // Both kinds of cool-down are in seconds. A case about groups sets this to 0 so that the
    // global rule cannot be the reason for a refusal.
    float globalCapping;
    std::vector<PlacementsCappingSetup> groups;
    std::vector<Show> history;  // oldest first
    std::string placement;
    bool capped;
};
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of CappingCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const CappingCase& c, std::ostream* os) {
    *os << c.name;
}

class AdCappingCases : public ::testing::TestWithParam<CappingCase> {};

TEST_P(AdCappingCases, DecideFromTheHistory) {
    const CappingCase& c = GetParam();
    auto time = std::make_shared<ManualTime>();
    auto history = std::make_shared<AdsInfoProvider>(time);
    auto config = std::make_shared<InterstitialConfig>();
    GeneralInterstitialConfig general;
    general.GlobalTimeCapping = c.globalCapping;
    general.SpecificCappings = c.groups;
    config->SetGeneral(general);
    AdCapping capping(history, config);

    // Shows are registered at their own moment, then the clock moves to the question.
    double at = c.history.empty() ? 0.0 : c.history.front().secondsBefore;
    // The clock moves by the gap between neighbouring shows. With shows at 100 and 59 seconds
    // before the question, it advances by 0, registers the first, advances by 41, registers the
    // second, and the last step after the loop adds the remaining 59.
    for (const Show& show : c.history) {
        time->Advance(at - show.secondsBefore);
        at = show.secondsBefore;
        history->RegisterAdWatch(show.placement, show.result);
    }
    // With an empty history this advances by 0, and the question is asked at the clock's starting
    // time.
    time->Advance(at);
    EXPECT_EQ(capping.IsCapped(c.placement), c.capped);
}

// One group of two placements that share a 60 second cool-down: a show of either name holds back
// both. Shows 45 and 59 seconds old still cap the group, and one 61 seconds old does not.
const std::vector<PlacementsCappingSetup> kLevelEnds = {{{"LevelCompleted", "LevelFailed"}, 60.0f}};

// The limits are tested from both sides: with a 30 second global cool-down, a show 29.9 seconds
// old caps and one exactly 30.0 seconds old does not. The result of the old show plays no part,
// since Closed and NotAvailable start the cool-down just as Watched does. The last argument turns
// each name into a test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdCappingCases,
    ::testing::Values(
        CappingCase{"EmptyHistoryCapsNothing", 1e9f, kLevelEnds, {}, "LevelCompleted", false},
        CappingCase{"GlobalJustBeforeTheEnd",
                    30.0f,
                    {},
                    {{"Revive", AdWatchResult::Watched, 29.9}},
                    "LevelFailed",
                    true},
        CappingCase{"GlobalExactlyAtTheEnd",
                    30.0f,
                    {},
                    {{"Revive", AdWatchResult::Watched, 30.0}},
                    "LevelFailed",
                    false},
        CappingCase{"GlobalAfterAClosedShow",
                    30.0f,
                    {},
                    {{"LevelFailed", AdWatchResult::Closed, 10.0}},
                    "Other",
                    true},
        CappingCase{"GlobalAfterAnUnavailableShow",
                    30.0f,
                    {},
                    {{"X", AdWatchResult::NotAvailable, 10.0}},
                    "Y",
                    true},
        CappingCase{"GroupMateShownRecently",
                    0.0f,
                    kLevelEnds,
                    {{"LevelFailed", AdWatchResult::Closed, 45.0}},
                    "LevelCompleted",
                    true},
        CappingCase{"GroupCoolDownOver",
                    0.0f,
                    kLevelEnds,
                    {{"LevelFailed", AdWatchResult::Closed, 61.0}},
                    "LevelCompleted",
                    false},
        CappingCase{"PlacementInNoGroupOnlyGlobal",
                    0.0f,
                    kLevelEnds,
                    {{"LevelFailed", AdWatchResult::Closed, 45.0}},
                    "Shop",
                    false},
        CappingCase{"GroupNamesAreCaseSensitive",
                    0.0f,
                    kLevelEnds,
                    {{"levelfailed", AdWatchResult::Closed, 45.0}},
                    "LevelCompleted",
                    false},
        CappingCase{
            "EitherOfTwoGroupsCaps",
            0.0f,
            {{{"LevelCompleted", "Shop"}, 10.0f}, {{"LevelCompleted", "LevelFailed"}, 60.0f}},
            {{"LevelFailed", AdWatchResult::Closed, 45.0}},
            "LevelCompleted",
            true},
        CappingCase{"TheNewestShowOfTheGroupCounts",
                    0.0f,
                    kLevelEnds,
                    {{"LevelCompleted", AdWatchResult::Closed, 100.0},
                     {"LevelFailed", AdWatchResult::Closed, 59.0}},
                    "LevelCompleted",
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// The history is used directly here, without AdCapping. It pins the two properties the cool-downs
// lean on: a placement with no entry reports MinDateTime, and entries come back newest first.
TEST(AdsInfoProvider, KeepsTheNewest32ShowsNewestFirst) {
    auto time = std::make_shared<ManualTime>();
    AdsInfoProvider history(time);
    EXPECT_EQ(history.LastAdWatchTime(), MinDateTime);
    // "Never" is about two thousand years ago, so nothing is capped by it.
    EXPECT_GT(TotalSeconds(history.TimeSinceLastAdWatched("Revive")), 2000.0 * 365 * 86400 * 0.99);
    // The clock moves before each registration, so P0 is recorded at second 1 and P39 at second
    // 40, and no two entries share a time. Of the 40 shows the oldest eight, P0 to P7, drop out,
    // which leaves P8 at the back.
    for (int i = 0; i < 40; ++i) {
        time->Advance(1.0);
        history.RegisterAdWatch("P" + std::to_string(i), AdWatchResult::Closed);
    }
    const auto entries = history.History();
    ASSERT_EQ(entries.size(), AdsInfoProvider::MaxEntries);
    EXPECT_EQ(entries.front().Placement(), "P39");
    EXPECT_EQ(entries.back().Placement(), "P8");
    EXPECT_EQ(history.LastAdWatchTime(), time->now);
    // A placement that fell out of the history counts as never shown.
    EXPECT_EQ(history.LastAdWatchTime("P7"), MinDateTime);
    // P38 was registered one second before P39, and the clock has stood still since P39. Moving it
    // by 2.5 makes P38 3.5 seconds old.
    time->Advance(2.5);
    EXPECT_DOUBLE_EQ(TotalSeconds(history.TimeSinceLastAdWatched("P38")), 3.5);
}

}  // namespace
}  // namespace Halvren::Core::Advertising
