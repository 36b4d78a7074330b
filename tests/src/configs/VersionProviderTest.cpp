// Version texts and the first launch of a version.
#include "src/configs/VersionProvider.h"

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Configs {
namespace {

// Checks how VersionProvider reads version texts into three comparable numbers and how it decides
// that a launch is the first of a newer version. Initialize must run before the questions are
// asked; it takes the version given to the constructor, or the application's own if none was
// given. The text kept in Preferences under VersionProvider::Key carries the decision over to the
// next launch.
TEST(VersionProvider, ParsesVersionTexts) {
    struct Case {
        const char* text;
        AppVersion expected;
    };
    // A part that is empty, not a number or too large counts as 0 and does not shift the others,
    // so "1.x.3" gives 1, 0, 3. Parts after the third are dropped.
    const Case cases[] = {
        {"", {0, 0, 0}},       {"1", {1, 0, 0}},        {"1.2", {1, 2, 0}},
        {"1.2.0", {1, 2, 0}},  {"1.10.3.9", {1, 10, 3}}, {"1.x.3", {1, 0, 3}},
        {" 2 . 3", {2, 3, 0}}, {"1..2", {1, 0, 2}},     {"99999999999.1", {0, 1, 0}},
    };
    const VersionProvider provider;
    for (const Case& c : cases) {
        EXPECT_EQ(provider.ParseVersionString(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(VersionProvider, OrdersVersionsNumberByNumber) {
    const VersionProvider p;
    EXPECT_EQ(p.ParseVersionString("1.2"), p.ParseVersionString("1.2.0"));
    // Compared as text, "1.10.0" would come before "1.9.9"; as numbers, 10 is above 9.
    EXPECT_GT(p.ParseVersionString("1.10.0"), p.ParseVersionString("1.9.9"));
    EXPECT_GT(p.ParseVersionString("2.0.0"), p.ParseVersionString("1.99.99"));
    EXPECT_LT(p.ParseVersionString("1.2.3"), p.ParseVersionString("1.2.4"));
    EXPECT_EQ(p.ParseVersionString("1.2.3").ToString(), "1.2.3");
}

TEST(VersionProvider, TellsTheFirstLaunchOfEachVersion) {
    Eng::Testing::EngineHarness harness;
    struct Launch {
        const char* version;
        bool isNew;
    };
    // First launch ever, a later launch, an update, a downgrade, a launch after the downgrade.
    const Launch launches[] = {{"1.2.0", true}, {"1.2", false}, {"1.10.0", true}, {"1.9.9", false}, {"1.9.9", false}};
    for (const Launch& launch : launches) {
        VersionProvider provider(launch.version);
        provider.Initialize();
        EXPECT_EQ(provider.IsNewVersion(), launch.isNew) << launch.version;
        EXPECT_EQ(provider.CurrentVersion(), provider.ParseVersionString(launch.version));
        // The text is stored as given: after the second launch it is "1.2", not "1.2.0".
        EXPECT_EQ(Eng::Preferences::GetString(VersionProvider::Key), launch.version);
        // The preferences have to outlive this restart, since the next round compares its version
        // with the stored one.
        harness.Restart();
    }
}

TEST(VersionProvider, ReadsTheApplicationVersionByDefault) {
    Eng::Testing::EngineHarness harness;
    VersionProvider provider;
    provider.Initialize();
    EXPECT_EQ(provider.CurrentVersion().ToString(), provider.ParseVersionString(MOBRUSH_VERSION).ToString());
    EXPECT_TRUE(provider.IsNewVersion());
}

}  // namespace
}  // namespace Vorn::Configs
