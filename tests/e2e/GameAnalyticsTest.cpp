// End to end: the whole module roster starts, and the game's own analytics events reach the
// analytics service's outbox.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "sdk/analytics/AnalyticsOutbox.h"
#include "src/core/app/BuildType.h"
#include "src/startup/GameStartup.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush {
namespace {

// Runs the game headless and checks two outward signs of its start-up and analytics: the logged
// module order and the records in the outbox file. The file is read afresh at each call, so a test
// can poll it while frames run and see what has been written so far. A file that does not exist
// yet counts as no events. Records of other kinds are dropped even when their name matches.
std::vector<Sdk::AnalyticsEvent> Events(const Eng::Testing::EngineHarness& harness, const std::string& name) {
    std::vector<Sdk::AnalyticsEvent> found;
    const auto file = harness.dataDir() / Sdk::AnalyticsOutbox::FileName;
    if (!std::filesystem::exists(file)) return found;
    for (auto& record : Sdk::AnalyticsOutbox(file).ReadEvents()) {
        if (record.kind == Sdk::RecordKind::Event && record.name == name) found.push_back(std::move(record));
    }
    return found;
}

// Keeps the order of the parameters, so comparing the result checks their sequence as well as
// their names.
std::vector<std::string> Names(const Sdk::AnalyticsEvent& event) {
    std::vector<std::string> names;
    for (const auto& parameter : event.parameters) names.push_back(parameter.name);
    return names;
}

TEST(GameAnalytics, TheReleaseRunStartsAllEighteenModulesInPriorityOrder) {
    // The expected text lists the Release roster exactly, and the two extra Debug modules would
    // break the match.
    if (Vorn::Core::CurrentBuildType() != Vorn::Core::BuildType::Release) GTEST_SKIP() << "the Debug flavour adds two";
    Eng::Testing::EngineHarness harness;
    Content::RegisterScenes();
    Vorn::Core::StartGame(harness.engine());
    // Waits for the start of the line only, so a wrong roster fails at the full comparison below
    // instead of running into the limit.
    ASSERT_TRUE(harness.RunUntil([&] { return harness.capture().Contains("Active modules ordered by priority"); }, 600));
    EXPECT_TRUE(harness.capture().Contains(
        "<color=green>Active modules ordered by priority: Vorn.Core, Vorn.Configs, Vorn.Analytics, Game.Analytics, "
        "Vorn.DebugPanel, Vorn.Saves, Vorn.Sound, Vorn.Advertising, Vorn.Ui, Game.Flow, Halvren.Input, "
        "Game.LevelBased, Vorn.Advertising.ApplovinMax, Vorn.Analytics.AppsFlyer, Vorn.Analytics.Facebook, "
        "Vorn.Analytics.Firebase, Vorn.Wallet, Game.Mobrush</color>"));
}

// The harness steps evenly, so the average, maximum, median and both percentiles all come to 1000
// / 60 = 16.667 ms.
TEST(GameAnalytics, TheGameSceneReportsItsFrameTimesEvery1200Frames) {
    Eng::Testing::EngineHarness harness;
    Content::RegisterScenes();
    Vorn::Core::StartGame(harness.engine());
    // The limit of 1800 leaves 600 beyond the 1200 frames of one report for the start-up to reach
    // the game scene.
    ASSERT_TRUE(harness.RunUntil([&] { return !Events(harness, "FPS").empty(); }, 1800));
    EXPECT_EQ(Events(harness, "FPS").size(), 1u);
    const Sdk::AnalyticsEvent fps = Events(harness, "FPS").front();
    EXPECT_EQ(fps.platform, "firebase");
    // The strings must match letter for letter what the game sends, in the same order.
    EXPECT_EQ(Names(fps), (std::vector<std::string>{"avgFrameLength", "maxFrameLenght", "medFrameLenght",
                                                     "percentile_80", "percentile_95"}));
    // The harness runs frames of 1/60 s.
    for (const auto& parameter : fps.parameters) EXPECT_NEAR(std::get<double>(parameter.value), 16.667, 0.01) << parameter.name;
    // One more full period adds exactly one report, so the total goes from 1 to 2.
    harness.RunFrames(1200);
    EXPECT_EQ(Events(harness, "FPS").size(), 2u);
}

}  // namespace
}  // namespace Mobrush
