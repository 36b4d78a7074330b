// The tab settings asset: reading and cutting to the largest number of tabs.
#include "src/debug/DebugTabSettings.h"

#include <gtest/gtest.h>

#include "tests/support/EngineHarness.h"

namespace Vorn::Debug {
namespace {

// Checks the tab settings in two steps: how the JSON is read into a list of ids, and how the
// settings object finds the shipped asset when Initialize is called. A fifth id is cut off, a
// missing list counts as empty, and an id that is not a string throws.
TEST(DebugTabSettingsData, KeepsAtMostFourIdsInOrder) {
    const auto five = nlohmann::json::parse(R"({"ids": ["a", "b", "c", "d", "e"]})").get<DebugTabSettingsData>();
    EXPECT_EQ(five.ids, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(nlohmann::json::parse("{}").get<DebugTabSettingsData>().ids.empty());
    EXPECT_THROW(nlohmann::json::parse(R"({"ids": [1]})").get<DebugTabSettingsData>(), nlohmann::json::exception);
}

TEST(DebugTabSettings, LoadsTheShippedAssetFromItsTypesName) {
    Eng::Testing::EngineHarness harness;
    DebugTabSettings settings;
    // Data is filled by this call; the container would otherwise make it at its start.
    settings.Initialize();
    ASSERT_NE(settings.Data(), nullptr);
    EXPECT_EQ(settings.Data()->ids, (std::vector<std::string>{"Main", "Level", "Saves", "Wallet"}));
}

}  // namespace
}  // namespace Vorn::Debug
