// Install conversion data into the analytics service's events and user properties.
#include "src/analytics/AppsFlyerTrackerCallbacks.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/GameObject.h"
#include "src/analytics/AfAttributionData.h"
#include "tests/src/analytics/PlatformTestSupport.h"

namespace Vorn::Analytics {
namespace {

using Testing::Parameter;
using Testing::Records;
using Testing::UserProperty;

// Feeds install conversion data to the callbacks component and checks the events, user properties
// and log lines that come out. The fixture puts the component on a game object and gives it an SDK
// object. Tests then call the callbacks directly or, in the last test, through the listener from
// another thread. Results are read back from the outbox in the harness's data folder, which keeps
// growing during a test, so counts include what was sent earlier in the same test.
class AppsFlyerTrackerCallbacksTest : public ::testing::Test {
protected:
    AppsFlyerTrackerCallbacksTest() {
        callbacks =
            &Eng::GameObject::Create("AppsFlyerObject").AddComponent<AppsFlyerTrackerCallbacks>();
        callbacks->SetSdk(sdk);
    }
    // Keeps the default record kind, Event, so user properties written by the same callback are
    // not listed. The names stay in the order they were recorded.
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& event : Records(harness, "firebase")) names.push_back(event.name);
        return names;
    }

    // Declared first, so the engine is running before the constructor body creates the game
    // object, and is destroyed last.
    Eng::Testing::EngineHarness harness;
    std::shared_ptr<Sdk::Attribution::AttributionSdk> sdk =
        std::make_shared<Sdk::Attribution::AttributionSdk>();
    // Not owned: the component lives on its game object and the pointer dangles once that object
    // is destroyed.
    AppsFlyerTrackerCallbacks* callbacks = nullptr;
};

TEST_F(AppsFlyerTrackerCallbacksTest, AFirstLaunchWithoutCostsReportsZeroCostsAndEmptyProperties) {
    // Checked before this test runs a single frame, so the line has to be logged while the fixture
    // is being built.
    EXPECT_TRUE(harness.capture().Contains("AppsFlyerTrackerCallbacks on Start"));
    // The launch flag is a JSON boolean here and the text "true" in the next test; both count as a
    // first launch.
    callbacks->onConversionDataSuccess(R"({"af_status":"Organic","is_first_launch":true})");
    const auto events = Records(harness, "firebase");
    ASSERT_EQ(EventNames(), std::vector<std::string>{"af_first_open"});
    // The comparison covers order and value type as well: a missing cost must arrive as the double
    // 0.0, and a missing campaign or source as an empty string.
    EXPECT_EQ(events[0].parameters,
              (std::vector<Sdk::AnalyticsParameter>{{"campaign", std::string()},
                                                    {"source", std::string()},
                                                    {"status", std::string("Organic")},
                                                    {"cost_cents_usd", 0.0},
                                                    {"orig_cost", 0.0}}));
    const auto properties = Records(harness, "firebase", Sdk::RecordKind::UserProperty);
    std::vector<std::string> names;
    for (const auto& p : properties) names.push_back(p.name);
    // The properties are written in this order even when the data has no value for them.
    // af_category is absent because no campaign was given.
    EXPECT_EQ(names, (std::vector<std::string>{"af_campaign", "af_campaign_id", "af_cost_cents",
                                               "af_orig_cost", "af_media_source", "af_status",
                                               "af_adgroup_id", "af_adset", "af_adset_id", "af_cpi",
                                               "af_channel"}));
    // A missing cost is empty text as a user property, although the event above reports the same
    // cost as 0.0.
    EXPECT_EQ(UserProperty(harness, "af_cost_cents"), "");
    EXPECT_EQ(UserProperty(harness, "af_orig_cost"), "");
    EXPECT_EQ(UserProperty(harness, "af_status"), "Organic");
    EXPECT_TRUE(harness.capture().Contains(
        "[Attribution] didReceiveConversionData: {\"af_status\":\"Organic\""));
}

TEST_F(AppsFlyerTrackerCallbacksTest, AFirstLaunchFromACampaignReportsItsDetailsAndCategory) {
    // Costs arrive as texts. "150" becomes the number 150.0 in the event but stays "150" in the
    // user property.
    callbacks->onConversionDataSuccess(
        R"({"af_status":"Non-organic","is_first_launch":"true","campaign":"0|abc|def|Puzzle|x",)"
        R"("campaign_id":"c-9","media_source":"adnet","cost_cents_USD":"150","orig_cost":"1.5",)"
        R"("af_adset":"set","ts":"1714564800","click_time":"2024-05-01 11:58:00.250"})");
    // A campaign in the data adds campaign_details after the first open.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"af_first_open", "campaign_details"}));
    const auto events = Records(harness, "firebase");
    EXPECT_EQ(*Parameter(events[0], "cost_cents_usd"), Sdk::AnalyticsValue(150.0));
    EXPECT_EQ(*Parameter(events[0], "orig_cost"), Sdk::AnalyticsValue(1.5));
    EXPECT_EQ(events[1].parameters,
              (std::vector<Sdk::AnalyticsParameter>{{"campaign", std::string("0|abc|def|Puzzle|x")},
                                                    {"source", std::string("adnet")}}));
    EXPECT_EQ(UserProperty(harness, "af_campaign"), "0|abc|def|Puzzle|x");
    EXPECT_EQ(UserProperty(harness, "af_cost_cents"), "150");
    EXPECT_EQ(UserProperty(harness, "af_orig_cost"), "1.5");
    EXPECT_EQ(UserProperty(harness, "af_media_source"), "adnet");
    // The campaign starts with "0" and is split at the bars: "0", "abc", "def", "Puzzle", "x". The
    // fourth part, in lower case, is the category.
    EXPECT_EQ(UserProperty(harness, "af_category"), "puzzle");
    // Missing members keep their label with nothing after it, and the launch flag given as "true"
    // is printed as "True".
    EXPECT_TRUE(
        harness.capture().Contains("ClickTime: 2024-05-01 11:58:00.250, InstallTime: , AfStatus: "
                                   "Non-organic, ClickId: , CostCentsUsd: 150, "
                                   "IsFirstLaunch: True, AfR: , Campaign: 0|abc|def|Puzzle|x, "
                                   "MediaSource: adnet, Timestamp: 1714564800, "
                                   "AfClickLookback: , OrigCost: 1.5"));
}

TEST_F(AppsFlyerTrackerCallbacksTest, ALaterLaunchReportsTheCampaignButNoFirstOpenOrCategory) {
    // The fourth bracketed part, "shooter", would give a category, so its absence below comes from
    // the launch flag and not from the campaign's name.
    callbacks->onConversionDataSuccess(
        R"({"is_first_launch":false,"campaign":"[a] [b] [c] [shooter]"})");
    EXPECT_EQ(EventNames(), std::vector<std::string>{"campaign_details"});
    // No value means no record was written at all, unlike a property that was set to empty text.
    EXPECT_EQ(UserProperty(harness, "af_category"), std::nullopt);
    EXPECT_EQ(UserProperty(harness, "af_campaign"), "[a] [b] [c] [shooter]");
}

TEST_F(AppsFlyerTrackerCallbacksTest, MalformedDataIsLoggedAndEndsTheHandling) {
    // In turn: text that is not JSON, JSON that is not an object, a cost that is not a number, and
    // a time that cannot be read.
    for (const char* data :
         {"not json", "[1, 2]", R"({"is_first_launch":true,"cost_cents_USD":"lots"})",
          R"({"is_first_launch":true,"click_time":"yesterday"})"}) {
        callbacks->onConversionDataSuccess(data);
    }
    // Looks at records of any platform and kind. The last two inputs are first launches, so the
    // data has to be read completely before anything is sent.
    EXPECT_TRUE(Records(harness).empty());
    // One line per input: a failure neither leaves the callback as an exception nor stops the next
    // call from being handled.
    EXPECT_EQ(harness.capture().Count("Error while handling the conversion data: "), 4u);
    EXPECT_TRUE(harness.capture().Contains(
        "Conversion data member \"cost_cents_USD\" must be a number, not \"lots\""));
}

TEST_F(AppsFlyerTrackerCallbacksTest, TheOtherCallbacksOnlyWriteToTheServiceLog) {
    callbacks->onConversionDataFail("timeout");
    callbacks->onAppOpenAttribution("{\"link\":\"x\"}");
    callbacks->onAppOpenAttributionFailure("no link");
    EXPECT_TRUE(
        harness.capture().Contains("[Attribution] didReceiveConversionDataWithError: timeout"));
    EXPECT_TRUE(harness.capture().Contains("[Attribution] onAppOpenAttribution: {\"link\":\"x\"}"));
    EXPECT_TRUE(harness.capture().Contains("[Attribution] onAppOpenAttributionFailure: no link"));
    EXPECT_TRUE(Records(harness).empty());
}

TEST_F(AppsFlyerTrackerCallbacksTest, ACallbackFromTheServiceThreadIsHandledOnTheMainThread) {
    // Held by the test itself, so it can still be called after the component is destroyed.
    auto listener = callbacks->Listener();
    std::thread service([&] { listener->ConversionDataReceived(R"({"is_first_launch":true})"); });
    // Joining first means the callback has returned before the outbox is read, so the empty result
    // is not a matter of timing.
    service.join();
    EXPECT_TRUE(Records(harness).empty());  // not handled on the service's thread
    harness.RunFrames(2);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"af_first_open"});

    // Once the receiver is gone, a late callback is dropped.
    Eng::DestroyImmediate(callbacks->gameObject());
    std::thread late([&] { listener->ConversionDataReceived(R"({"is_first_launch":true})"); });
    late.join();
    harness.RunFrames(2);
    // The one event is still the one from before the destruction, as the outbox is not cleared in
    // between.
    EXPECT_EQ(EventNames().size(), 1u);
}

}  // namespace
}  // namespace Vorn::Analytics
