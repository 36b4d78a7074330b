// End to end: the real start-up brings the ad service and the analytics platforms up.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/scenes/Scenes.h"
#include "engine/di/ProjectContext.h"
#include "sdk/analytics/AnalyticsOutbox.h"
#include "src/ads/IAdEventTracker.h"
#include "src/analytics/IAnalytics.h"
#include "src/startup/GameStartup.h"
#include "tests/e2e/StartupReports.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush {
namespace {

// Starts the whole game, waits on its log for the ad provider, then reads what analytics left in
// the outbox file. OutboxLines opens that file in the harness's data folder and flattens each
// record to platform, kind and name, so that one string comparison covers all three. A last pass
// over the captured log fails on lines above warning level, unless they are known start-up
// reports.
std::vector<std::string> OutboxLines(const Eng::Testing::EngineHarness& harness) {
    std::vector<std::string> lines;
    for (const auto& record :
         Sdk::AnalyticsOutbox(harness.dataDir() / Sdk::AnalyticsOutbox::FileName).ReadEvents()) {
        lines.push_back(record.platform + " " + Sdk::ToString(record.kind) + " " + record.name);
    }
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(AdsAnalyticsStartup, TheProviderLoadsItsAdsAndTheOutboxHoldsTheStartUpsEvents) {
    Eng::Testing::EngineHarness harness;
    Content::RegisterScenes();
    Vorn::Core::StartGame(harness.engine());
    // The wait ends as soon as a rewarded ad is reported, or fails after 900 frames. The
    // interstitial must have loaded by that same moment, as no more frames are run.
    ASSERT_TRUE(
        harness.RunUntil([&] { return harness.capture().Contains("Rewarded is loaded: "); }, 900));
    EXPECT_TRUE(harness.capture().Contains("Interstitial is loaded: "));
    EXPECT_LT(harness.capture().IndexOf("AppLovin Max SDK is initializing"),
              harness.capture().IndexOf("AppLovin Max SDK is initialized"));

    auto& container = Eng::ProjectContext::Get();
    auto ads = container.Resolve<Halvren::Core::Advertising::IAdEventTracker>();
    EXPECT_TRUE(ads->HasRewardedVideos());
    EXPECT_TRUE(container.HasBinding<Vorn::Analytics::IAnalytics>());

    const auto lines = OutboxLines(harness);
    ASSERT_FALSE(lines.empty());
    // Only app_open has a fixed place, as the very first record; the others may stand anywhere in
    // the outbox.
    EXPECT_EQ(lines.front(), "firebase event app_open");
    EXPECT_TRUE(Has(lines, "facebook event fb_mobile_activate_app"));
    EXPECT_TRUE(Has(lines, "firebase event af_first_open"));
    EXPECT_TRUE(Has(lines, "firebase user_property af_status"));
    for (const auto& line : harness.capture().lines()) {
        if (line.text.find("No remote config URL is configured") != std::string::npos) continue;
        if (Testing::IsExpectedStartupReport(line.text)) continue;
        EXPECT_TRUE(line.level == Eng::LogLevel::Info || line.level == Eng::LogLevel::Warning)
            << line.text;
    }
}

}  // namespace
}  // namespace Mobrush
