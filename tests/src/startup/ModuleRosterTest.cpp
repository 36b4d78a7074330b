// Tests of the module roster: every entry is a module of ours, once, in discovery order.
#include "src/startup/ModuleRoster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Vorn::Core {
namespace {

// The modules' names in the order the roster must list them.
const std::vector<std::string> kDiscoveryOrder = {
    "Vorn.Core", "Vorn.DebugPanel", "Vorn.Configs", "Vorn.Saves", "Vorn.Sound", "Vorn.Advertising", "Vorn.Ui",
    "Game.Flow", "Halvren.Input", "Vorn.Analytics", "Game.LevelBased", "Game.Mobrush", "Vorn.Advertising.FakeAds",
    "Vorn.Advertising.ApplovinMax", "Vorn.Analytics.AppsFlyer", "Vorn.Analytics.DebugLog", "Vorn.Analytics.Facebook",
    "Vorn.Analytics.Firebase", "Vorn.Wallet", "Game.Analytics"};

TEST(ModuleRoster, ListsEachOfOurModulesOnceInDiscoveryOrder) {
    std::size_t previous = 0;
    std::set<std::string> seen;
    for (const auto& entry : ModuleRoster()) {
        EXPECT_TRUE(AppContext::IsOwnPackage(entry.package)) << entry.package;
        auto module = entry.create();
        ASSERT_NE(module, nullptr) << entry.type;
        const std::string name = module->Name();
        EXPECT_TRUE(seen.insert(name).second) << name << " is listed twice";
        auto at = std::find(kDiscoveryOrder.begin(), kDiscoveryOrder.end(), name);
        ASSERT_NE(at, kDiscoveryOrder.end()) << name << " is not a module of the roster";
        std::size_t index = static_cast<std::size_t>(at - kDiscoveryOrder.begin());
        EXPECT_GE(index, previous) << name << " is listed out of order";
        previous = index;
    }
    // Every module of the roster is in.
    EXPECT_EQ(seen.size(), kDiscoveryOrder.size());
}

}  // namespace
}  // namespace Vorn::Core
