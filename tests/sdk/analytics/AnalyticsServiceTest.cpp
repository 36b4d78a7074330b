// The analytics service's stand-in: what its naming rules let through to the outbox.
#include "sdk/analytics/AnalyticsService.h"

#include <gtest/gtest.h>

#include "tests/support/EngineHarness.h"

namespace Sdk {
namespace {

struct NameCase {
    const char* label;
    std::string name;
    bool accepted;
};
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.label;
}

class AnalyticsEventNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(AnalyticsEventNames, AreRecordedOnlyWhenTheServiceAcceptsThem) {
    Eng::Testing::EngineHarness harness;
    Analytics::LogEvent(GetParam().name, {{"level", std::int64_t{3}}});
    const auto events = AnalyticsOutbox(harness.dataDir() / AnalyticsOutbox::FileName).ReadEvents();
    ASSERT_EQ(events.size(), GetParam().accepted ? 1u : 0u);
    if (GetParam().accepted) {
        EXPECT_EQ(events[0].platform, "firebase");
        EXPECT_EQ(events[0].name, GetParam().name);
    } else {
        EXPECT_TRUE(harness.capture().Contains("was dropped"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalyticsEventNames,
                         ::testing::Values(NameCase{"Plain", "LevelStarted", true},
                                           NameCase{"Underscores", "af_first_open", true},
                                           NameCase{"Longest", std::string(40, 'a'), true},
                                           NameCase{"TooLong", std::string(41, 'a'), false},
                                           NameCase{"Empty", "", false},
                                           NameCase{"DigitFirst", "1st_open", false},
                                           NameCase{"Space", "level started", false},
                                           NameCase{"Reserved", "firebase_open", false},
                                           NameCase{"ReservedGa", "ga_session", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Analytics, LeavesOutBadParametersButKeepsTheEvent) {
    Eng::Testing::EngineHarness harness;
    std::vector<AnalyticsParameter> parameters = {{"good", std::string("a")},
                                                  {"bad name", std::string("b")}};
    for (int i = 0; i < 30; ++i) parameters.push_back({"p" + std::to_string(i), std::int64_t{i}});
    Analytics::LogEvent("many", parameters);
    const auto events = AnalyticsOutbox(harness.dataDir() / AnalyticsOutbox::FileName).ReadEvents();
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].parameters.size(), Analytics::MaxParameters);
    EXPECT_EQ(events[0].parameters[0].name, "good");
    EXPECT_EQ(events[0].parameters[1].name, "p0");
}

TEST(Analytics, SetsUserPropertiesWithinTheServiceLimits) {
    Eng::Testing::EngineHarness harness;
    Analytics::SetUserProperty("af_campaign", "summer_sale");
    Analytics::SetUserProperty("af_media_source", "");
    Analytics::SetUserProperty("af_adset", std::string(37, 'x'));
    Analytics::SetUserProperty("a_user_property_name_too_long", "x");
    const auto records =
        AnalyticsOutbox(harness.dataDir() / AnalyticsOutbox::FileName).ReadEvents();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, RecordKind::UserProperty);
    EXPECT_EQ(records[0].parameters.at(0).value, AnalyticsValue(std::string("summer_sale")));
    EXPECT_EQ(records[1].name, "af_media_source");
    EXPECT_EQ(harness.capture().Count("was not set"), 2u);
}

}  // namespace
}  // namespace Sdk
