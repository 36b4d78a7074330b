// Level records: looked up by id, filled from configuration texts, and the shipped ones.
#include "src/levels/LevelConfigProvider.h"

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "src/configs/BackedUpConfigApplier.h"
#include "src/configs/ConfigErrors.h"
#include "src/configs/ConfigTypeFiller.h"
#include "src/configs/MultiConfig.h"
#include "src/configs/Parser.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::LevelBased {
namespace {

using Vorn::Configs::IConfigProvider;

// Serves configuration texts from a list held in memory. It is a list of pairs rather than a map
// so that the texts keep the order they were given in, which decides the first record of an id
// when several level texts are joined.
class TextProvider : public IConfigProvider {
public:
    explicit TextProvider(std::vector<std::pair<std::string, std::string>> entries) : entries_(std::move(entries)) {}
    std::string GetConfigOf(const std::string& key) override {
        for (const auto& [k, text] : entries_) {
            if (k == key) return text;
        }
        // A missing key is an exception rather than an empty text, so an absent configuration
        // differs from a blank one such as level_2 below.
        throw Vorn::Configs::KeyNotFoundError("Config of " + key + " wasn't found.");
    }
    std::string GetMultiConfigOf(const std::string& key) override { return Vorn::Configs::JoinMultiConfig(entries_, key); }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// The applier needs somewhere to report which configuration it applied; this one drops the
// reports.
class NoAnalytics : public Vorn::Configs::IConfigAnalyticsRouter {
public:
    void SendEventAboutAppliedConfig(const std::string&, bool, const std::string&) override {}
};

// Runs the real filling chain over the given texts. The one provider is passed for both of the
// applier's sources, so its second source holds the same texts as the first.
void FillFrom(LevelBasedConfigs& configs, std::vector<std::pair<std::string, std::string>> entries) {
    auto provider = std::make_shared<TextProvider>(std::move(entries));
    auto applier = std::make_shared<Vorn::Configs::BackedUpConfigApplier>(provider, provider, std::make_shared<NoAnalytics>());
    Vorn::Configs::ConfigTypeFiller filler(
        std::make_shared<Vorn::Configs::ConfigPropertyFillerFactory>(applier, std::make_shared<Vorn::Configs::Parser>()),
        std::make_shared<Vorn::Configs::PostProcessorsFactory>());
    filler.Fill(&configs);
}

TEST(LevelBasedConfigs, JoinsLevelRecordsOfEveryLevelKeySkippingBlankTexts) {
    Eng::Testing::EngineHarness harness;
    auto configs = std::make_shared<LevelBasedConfigs>();
    FillFrom(*configs, {{"level_1", R"([{"LevelId":"a","AreaId":"area_01","InitialUnits":10,"ChoicePairs":2,"Difficulty":1}])"},
                        {"level_2", "  "},
                        {"level_3", R"([{"LevelId":"b","IsTutorial":true},{"LevelId":"a","Difficulty":9}])"},
                        {"levels_order", R"({"TutorialLevelsOrder":[],"MainLevelsOrder":["a","b"]})"},
                        {"levels_settings", R"({"LevelLoadingDelay":0.5,"LevelFailDelay":null})"}});
    // One record from level_1, none from the blank level_2 and two from level_3. The repeated id
    // "a" is kept here, and it is the lookup below that chooses between the two.
    ASSERT_EQ(configs->LevelConfigs().size(), 3u);
    // Level numbers count from one. There are no tutorial levels in this order, so number 2 is the
    // second main level.
    EXPECT_EQ(configs->LevelsOrder().GetLevelOrder(2).LevelId(), "b");
    EXPECT_FLOAT_EQ(configs->LevelSettings().LevelLoadingDelay, 0.5f);
    // A null in the text gives 0, not an error.
    EXPECT_FLOAT_EQ(configs->LevelSettings().LevelFailDelay, 0.0f);

    const LevelConfigProvider provider(configs);
    const LevelConfig a = provider.GetConfigFor("a");
    EXPECT_EQ(a.Difficulty, 1);  // the first record of an id wins
    EXPECT_EQ(a.AreaId, "area_01");
    EXPECT_TRUE(provider.GetConfigFor("b").IsTutorial);
    try {
        // Differs from the known id "a" only in case, and must not match it.
        provider.GetConfigFor("A");
        FAIL() << "ids compare exactly";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Cannot find config for A");
    }
}

TEST(LevelBasedConfigs, ShippedConfigurationIsCompleteAndRising) {
    Eng::Testing::EngineHarness harness;
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& path : Eng::Resources::List("Configs")) {
        // Cuts the folder off, so "Configs/levels_order" is stored under the key "levels_order". A
        // path without a slash is kept whole, as npos plus one wraps round to 0.
        entries.emplace_back(path.substr(path.find('/') + 1), *Eng::Resources::LoadText(path));
    }
    auto configs = std::make_shared<LevelBasedConfigs>();
    FillFrom(*configs, entries);
    EXPECT_FALSE(harness.capture().Contains("will be unassigned")) << harness.capture().texts().front();

    const StraightLevelsOrder& order = configs->LevelsOrder();
    ASSERT_EQ(order.TutorialLevelsOrder.size(), 1u);
    ASSERT_GE(order.MainLevelsOrder.size(), 20u);
    EXPECT_TRUE(order.CyclingEnabled);
    // Must be above one, so that the cycle does not go back to the very first main level.
    EXPECT_GT(order.CyclingStartNumber, 1);

    const LevelConfigProvider provider(configs);
    const LevelConfig tutorial = provider.GetConfigFor(order.TutorialLevelsOrder[0]);
    EXPECT_TRUE(tutorial.IsTutorial);
    EXPECT_EQ(tutorial.Difficulty, 0);
    int lastDifficulty = 0;
    int lastUnits = 0;
    for (const std::string& id : order.MainLevelsOrder) {
        const LevelConfig level = provider.GetConfigFor(id);
        EXPECT_EQ(level.ChoicePairs, 2) << id;
        // Equal neighbours are allowed, so this alone would accept levels that are all alike. The
        // check after the loop asks for the last to be harder than the first.
        EXPECT_GE(level.Difficulty, lastDifficulty) << id;
        EXPECT_GE(level.InitialUnits, lastUnits) << id;
        EXPECT_FALSE(level.AreaId.empty()) << id;
        lastDifficulty = level.Difficulty;
        lastUnits = level.InitialUnits;
    }
    EXPECT_GT(lastDifficulty, provider.GetConfigFor(order.MainLevelsOrder.front()).Difficulty);
    // Past the last main level the later main levels come round again.
    const auto pastEnd = static_cast<int>(order.TutorialLevelsOrder.size() + order.MainLevelsOrder.size()) + 1;
    // The start number counts from one among the main levels, hence the minus one. With one
    // tutorial and 20 main levels, level 22 is the first past the end, and a start number of 3
    // would make it the main level at index 2.
    EXPECT_EQ(order.GetLevelOrder(pastEnd).LevelId(),
              order.MainLevelsOrder[static_cast<std::size_t>(order.CyclingStartNumber - 1)]);
    EXPECT_GT(configs->LevelSettings().LevelCompleteDelay, 0.0f);
}

}  // namespace
}  // namespace Halvren::LevelBased
