// The platform modules' start steps and checks, over the shipped settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/di/SignalBus.h"
#include "src/analytics/AnalyticsFacebookPlatformInstaller.h"
#include "src/analytics/AppsFlyerAnalyticsInstaller.h"
#include "src/analytics/AppsFlyerTrackerCallbacks.h"
#include "src/analytics/FacebookIdReceived.h"
#include "src/analytics/FirebaseAnalyticsInstaller.h"
#include "tests/src/analytics/PlatformTestSupport.h"

namespace Vorn::Analytics {
namespace {

using Testing::Records;
using Testing::UserProperty;

// Takes each platform installer through its start: inject it, install its bindings, start the
// container, inject the module initializer it offers and call Prepare. The effects are then read
// from what the modules share with the test: the signal bus, the captured log and the records kept
// for each platform. Settings come from the resources root, which a test can swap for an empty
// folder to see a module warn instead of fail. That root is process-wide, so it has to be put back
// after the test.
class AnalyticsModulesTest : public ::testing::Test {
protected:
    AnalyticsModulesTest() { container.Bind<Eng::SignalBus>().FromInstance(bus); }
    ~AnalyticsModulesTest() override {
        // Done in the destructor so that it also happens when an assertion cuts the test short;
        // the variable would otherwise reach later tests.
        unsetenv(Sdk::Attribution::AttributionSdk::ConversionFileVariable);
    }

    // The order matters: the installer is injected before it binds, and its initializer is
    // injected only once the container has started with those bindings. The reference returned
    // comes from the installer, so callers keep the installer alive while they use it. It starts
    // the container, so each test calls it at most once.
    template <class Installer>
    Core::IModuleInitializer& Install(Installer& installer) {
        container.Inject(installer);
        installer.InstallBindings();
        container.Start();
        Core::IModuleInitializer& initializer = *installer.ModuleInitializer();
        Eng::Injector injector(container);
        initializer.Inject(injector);
        return initializer;
    }
    // Points the resources at an empty folder for the rest of the test.
    void WithoutSettings() {
        // Call this at most once in a test: a second call would save the empty folder as the root
        // to go back to.
        assets = Eng::Resources::root();
        Eng::Resources::SetRoot(empty.path());
    }
    void TearDown() override {
        // An empty path means that the root was never swapped. The temporary folder still exists
        // at this point, since members are destroyed after TearDown.
        if (!assets.empty()) Eng::Resources::SetRoot(assets);
    }

    Eng::Testing::EngineHarness harness;
    std::shared_ptr<Eng::SignalBus> bus = std::make_shared<Eng::SignalBus>();
    Eng::Container container;
    Eng::Testing::TempDir empty;
    std::filesystem::path assets;
};

TEST_F(AnalyticsModulesTest, TheAttributionModuleStartsTheSdkAndHandsItsConversionToTheReceiver) {
    Eng::Testing::TempDir folder;
    const auto file = folder.path() / "conversion.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the SDK is pointed at it.
    std::ofstream(file)
        << R"({"af_status":"Non-organic","media_source":"adnet","campaign":"promo [Install_v2]"})";
    setenv(Sdk::Attribution::AttributionSdk::ConversionFileVariable, file.c_str(), 1);

    AppsFlyerAnalyticsInstaller installer;
    Install(installer).Prepare();
    auto objects = harness.engine().scenes().FindObjectsOfType<AppsFlyerTrackerCallbacks>();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->gameObject().name(), AppsFlyerInitializer::ObjectName);
    auto sdk = container.Resolve<Sdk::Attribution::AttributionSdk>();
    EXPECT_TRUE(sdk->IsStarted());
    // The conversion does not have to be there when Prepare returns. The limit makes a conversion
    // that never comes fail the test instead of hanging it.
    ASSERT_TRUE(
        harness.RunUntil([&] { return UserProperty(harness, "af_category").has_value(); }, 120));
    // The stand-in adds what the service knows itself: the first launch of this data folder.
    EXPECT_EQ(UserProperty(harness, "af_category"), "install");
    EXPECT_EQ(UserProperty(harness, "af_media_source"), "adnet");
    EXPECT_EQ(Records(harness, "firebase").at(0).name, "af_first_open");
    // Guards against the developer key being printed to the log.
    EXPECT_FALSE(harness.capture().Contains("mobrushSandboxDevKey"));
}

TEST_F(AnalyticsModulesTest, ALaterStartInTheSameDataFolderIsNoFirstLaunch) {
    // Each round has its own container and installer but shares the harness, so what the first
    // launch left in the data folder is there for the second.
    for (int launch = 0; launch < 2; ++launch) {
        Eng::Container again;
        again.Bind<Eng::SignalBus>().FromInstance(bus);
        AppsFlyerAnalyticsInstaller installer;
        again.Inject(installer);
        installer.InstallBindings();
        again.Start();
        Eng::Injector injector(again);
        installer.ModuleInitializer()->Inject(injector);
        installer.ModuleInitializer()->Prepare();
        // Gives this launch time to deliver its conversion before its container goes out of scope.
        harness.RunFrames(90);
    }
    EXPECT_EQ(Records(harness, "firebase").size(), 1u);  // one af_first_open
    EXPECT_TRUE(harness.capture().Contains("\"is_first_launch\":false"));
}

TEST_F(AnalyticsModulesTest, TheAttributionModuleWithoutSettingsOnlyWarns) {
    WithoutSettings();
    AppsFlyerAnalyticsInstaller installer;
    // Missing settings do not fail the check: Verified stays true and the warning is the only sign
    // of them.
    EXPECT_TRUE(installer.Verify().Verified);
    EXPECT_TRUE(harness.capture().Contains(
        "AppsFlyer settings is missing. Appsflyer will not work properly"));
    Install(installer).Prepare();
    // Prepare neither creates the callbacks object nor starts the SDK, though the SDK is still
    // bound and can be resolved.
    EXPECT_TRUE(harness.engine().scenes().FindObjectsOfType<AppsFlyerTrackerCallbacks>().empty());
    EXPECT_FALSE(container.Resolve<Sdk::Attribution::AttributionSdk>()->IsStarted());

    // The second stage: the file now exists but its parameters count as missing, which gives
    // another warning than an absent file. The same installer sees the change, so Verify reads the
    // settings afresh.
    std::filesystem::create_directories(empty.path() / "Settings");
    std::ofstream(empty.path() / "Settings" / "AppsFlyerSettings.json")
        << R"({"AppsFlyerDeveloperKey": ""})";
    EXPECT_TRUE(installer.Verify().Verified);
    EXPECT_TRUE(harness.capture().Contains(
        "AppsFlyer configuration parameters is missing. Appsflyer will not work properly"));
    EXPECT_TRUE(harness.capture().Contains("AppsFlyer developer key is missing"));
}

TEST_F(AnalyticsModulesTest, TheSocialModuleInitialisesActivatesAndAnnouncesTheSignedInUser) {
    std::vector<std::string> announced;
    AnalyticsFacebookPlatformInstaller installer;
    Core::IModuleInitializer& initializer = Install(installer);
    // Subscribed before Prepare, so that no announcement can be missed.
    bus->Subscribe<FacebookIdReceived>(
        [&](const FacebookIdReceived& s) { announced.push_back(s.userId); });
    auto sdk = container.Resolve<Sdk::Social::SocialSdk>();
    sdk->SetAccessToken(Sdk::Social::AccessToken{"user-17"});
    initializer.Prepare();
    // Prepare only begins the initialisation. The user is announced once that is done, so nothing
    // has been heard yet.
    EXPECT_TRUE(announced.empty());
    ASSERT_TRUE(harness.RunUntil([&] { return !announced.empty(); }, 120));
    EXPECT_EQ(announced, std::vector<std::string>{"user-17"});
    EXPECT_EQ(Records(harness, "facebook").at(0).name, Sdk::Social::SocialSdk::ActivateAppEvent);

    // Once initialised, the start step announces the user at once.
    initializer.Prepare();
    EXPECT_EQ(announced.size(), 2u);
}

TEST_F(AnalyticsModulesTest, TheSocialModuleDoesNothingWithoutAValidAppId) {
    WithoutSettings();
    AnalyticsFacebookPlatformInstaller installer;
    EXPECT_TRUE(installer.Verify().Verified);
    EXPECT_TRUE(
        harness.capture().Contains("Facebook app id is missing. Facebook will not work properly"));
    Install(installer).Prepare();
    // Initialisation finishes some time after Prepare returns, so checking at once would pass even
    // if one had been started.
    harness.RunFrames(120);
    EXPECT_FALSE(container.Resolve<Sdk::Social::SocialSdk>()->IsInitialized());
    EXPECT_TRUE(Records(harness).empty());
}

TEST_F(AnalyticsModulesTest, TheAnalyticsServiceModuleLogsTheAppOpenAndChecksItsConfiguration) {
    FirebaseAnalyticsInstaller installer;
    EXPECT_TRUE(installer.Verify().Verified);
    // Has to be checked before the settings are taken away: the capture keeps what was logged, so
    // after the warning Contains would find it.
    EXPECT_FALSE(harness.capture().Contains("Firebase configuration file is missing"));
    Install(installer).Prepare();
    EXPECT_EQ(Records(harness, "firebase").at(0).name, "app_open");
    WithoutSettings();
    EXPECT_TRUE(installer.Verify().Verified);
    EXPECT_TRUE(harness.capture().Contains(
        "Firebase configuration file is missing. Firebase will not work properly"));
}

}  // namespace
}  // namespace Vorn::Analytics
