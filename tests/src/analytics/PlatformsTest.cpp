// The four platforms: what each hands its service, and in what form.
#include <gtest/gtest.h>

#include "src/analytics/AppsFlyerPlatform.h"
#include "src/analytics/DebugLogAnalyticsPlatform.h"
#include "src/analytics/FacebookPlatform.h"
#include "src/analytics/FirebaseAnalyticsPlatform.h"
#include "tests/src/analytics/PlatformTestSupport.h"

namespace Vorn::Analytics {
namespace {

using Testing::Parameter;
using Testing::Records;

// Sends events through each analytics platform and checks the form in which they reach its
// service. Firebase and Facebook keep numbers as numbers and turn a bool into text, AppsFlyer
// turns numbers into text too, and the debug platform writes a log line. The first three are read
// back from the outbox under the platform's own name, the last from the captured log. The
// AppsFlyer fixture starts its SDK before sending, and the Facebook test shows what happens to an
// event sent too early.
TEST(FirebaseAnalyticsPlatform, ConvertsEachParameterByItsKind) {
    Eng::Testing::EngineHarness harness;
    FirebaseAnalyticsPlatform platform;
    // The values can be compared exactly: 0.5f and 16.25 have exact binary forms, and 1 << 40 does
    // not fit in 32 bits, so a narrowed value would show.
    platform.TrackGameEvent("Kinds", {{"int", 7},
                                      {"long", std::int64_t{1} << 40},
                                      {"float", 0.5f},
                                      {"double", 16.25},
                                      {"text", std::string("win")},
                                      {"switch", true},
                                      {"other", TextForm{"Level 3"}}});
    const auto events = Records(harness, "firebase");
    ASSERT_EQ(events.size(), 1u);
    const auto& event = events[0];
    // The type has to match as well as the number: an int is widened to 64 bits, and the float
    // below to double.
    EXPECT_EQ(*Parameter(event, "int"), Sdk::AnalyticsValue(std::int64_t{7}));
    EXPECT_EQ(*Parameter(event, "long"), Sdk::AnalyticsValue(std::int64_t{1} << 40));
    EXPECT_EQ(*Parameter(event, "float"), Sdk::AnalyticsValue(0.5));
    EXPECT_EQ(*Parameter(event, "double"), Sdk::AnalyticsValue(16.25));
    EXPECT_EQ(*Parameter(event, "text"), Sdk::AnalyticsValue(std::string("win")));
    EXPECT_EQ(*Parameter(event, "switch"), Sdk::AnalyticsValue(std::string("True")));
    EXPECT_EQ(*Parameter(event, "other"), Sdk::AnalyticsValue(std::string("Level 3")));
    // Parameters keep the order in which the caller listed them.
    EXPECT_EQ(event.parameters.front().name, "int");
}

class AppsFlyerPlatformTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the platform already holds the SDK when it is
    // initialised and started.
    AppsFlyerPlatformTest() {
        sdk->Init("dev-key", "1", nullptr);
        sdk->Start();
    }
    Eng::Testing::EngineHarness harness;
    std::shared_ptr<Sdk::Attribution::AttributionSdk> sdk =
        std::make_shared<Sdk::Attribution::AttributionSdk>();
    // Declared after the SDK because members are initialised in declaration order and this one is
    // built from it.
    AppsFlyerPlatform platform{sdk};
};

TEST_F(AppsFlyerPlatformTest, SendsValuesAsTextsAndNeverTotalSeconds) {
    // Tries the name with a parameter list, without parameters and with a single key and value, as
    // each form has to drop it.
    platform.TrackGameEvent("TotalSeconds", {{"seconds", 12.5f}});
    platform.TrackGameEvent("TotalSeconds");
    platform.TrackGameEvent("TotalSeconds", "seconds", 3);
    platform.TrackGameEvent("LevelEnded",
                            {{"level", 3}, {"playTime", 12.5f}, {"result", std::string("win")}});
    platform.TrackGameEvent("Opened");
    platform.TrackGameEvent("Shop", "item", std::string("hat"));
    const auto events = Records(harness, "appsflyer");
    // Six calls were made and the three TotalSeconds ones are missing, which leaves LevelEnded,
    // Opened and Shop.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "LevelEnded");
    EXPECT_EQ(events[0].parameters,
              (std::vector<Sdk::AnalyticsParameter>{{"level", std::string("3")},
                                                    {"playTime", std::string("12.5")},
                                                    {"result", std::string("win")}}));
    // An event without parameters is still sent.
    EXPECT_TRUE(events[1].parameters.empty());
    EXPECT_EQ(events[2].parameters,
              (std::vector<Sdk::AnalyticsParameter>{{"item", std::string("hat")}}));
}

TEST_F(AppsFlyerPlatformTest, APurchaseSetsTheCurrencyAndReportsWhatWasBought) {
    // The price 4.99 goes out as the text "4.99" and the transaction id as af_receipt_id. The
    // quantity is "1" although the call passes none, and "cart" and "receipt" do not appear among
    // the parameters.
    platform.TrackBusinessEvent("EUR", 4.99, SpendingInfo{"skin", "skin_red"}, "cart", "receipt",
                                "tx-42");
    // The currency is set on the SDK itself and also sent with the event.
    EXPECT_EQ(sdk->CurrencyCode(), "EUR");
    const auto events = Records(harness, "appsflyer");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "af_purchase");
    EXPECT_EQ(events[0].parameters,
              (std::vector<Sdk::AnalyticsParameter>{{"af_currency", std::string("EUR")},
                                                    {"af_revenue", std::string("4.99")},
                                                    {"af_quantity", std::string("1")},
                                                    {"af_content_type", std::string("skin")},
                                                    {"af_content_id", std::string("skin_red")},
                                                    {"af_receipt_id", std::string("tx-42")}}));
}

TEST(FacebookPlatform, DropsEventsUntilTheSdkIsInitialised) {
    Eng::Testing::EngineHarness harness;
    auto sdk = std::make_shared<Sdk::Social::SocialSdk>("123456");
    FacebookPlatform platform(sdk);
    platform.TrackGameEvent("LevelStarted", {{"level", 2}});
    EXPECT_TRUE(Records(harness, "facebook").empty());

    sdk->Init({});
    // Initialisation needs frames to finish. The limit makes a stuck one fail the test instead of
    // hanging it.
    ASSERT_TRUE(harness.RunUntil([&] { return sdk->IsInitialized(); }, 120));
    platform.TrackGameEvent("LevelStarted", {{"level", 2}, {"fps", 59.5f}, {"win", false}});
    const auto events = Records(harness, "facebook");
    // One record and not two: the early event was dropped, not queued until the SDK was ready.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].parameters,
              (std::vector<Sdk::AnalyticsParameter>{
                  {"level", std::int64_t{2}}, {"fps", 59.5}, {"win", std::string("False")}}));
}

TEST(DebugLogAnalyticsPlatform, WritesOneLinePerEvent) {
    Eng::Testing::EngineHarness harness;
    DebugLogAnalyticsPlatform platform;
    platform.TrackGameEvent("FPS",
                            {{"avgFrameLength", 16.5f}, {"placement", std::string("Revive")}});
    platform.TrackGameEvent("Empty", {});
    // Numbers and texts are both put in single quotes, and pairs are joined by a comma without a
    // space.
    EXPECT_TRUE(
        harness.capture().Contains("Debug Analytics: <color=green>FPS: ('avgFrameLength' = "
                                   "'16.5','placement' = 'Revive')</color>"));
    EXPECT_TRUE(harness.capture().Contains("Debug Analytics: <color=green>Empty: ()</color>"));
}

}  // namespace
}  // namespace Vorn::Analytics
