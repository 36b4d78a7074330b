// The configuration module end to end: its bindings, its check and the two start-up commands
// over the built-in texts, a local remote server and the cache file.
#include "src/configs/ConfigsModuleInstaller.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/async/MainThread.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "sdk/analytics/AnalyticsOutbox.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "src/configs/ApplyFetchedConfigsCommand.h"
#include "src/configs/CacheSaver.h"
#include "src/configs/FirebaseConfigsServiceProvider.h"
#include "src/configs/InitConfigsFetchingCommand.h"
#include "src/configs/ResourcesConfigs.h"
#include "tests/sdk/remoteconfig/LocalHttpServer.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Configs {
namespace {

// Starts the whole configuration module against temporary folders and a local HTTP server, then
// checks the filled object, the log and the cache file. The fixture writes the built-in texts,
// Launch builds a container with the installer, RunInit starts the fetching, and StartApply waits
// for the remote source where needed and fills StartupConfig. That order is required, because each
// step uses what the one before it created. The tests vary when and how the server answers, and
// whether a remote source or a readable cache file exists at all.
struct Delays {
    float LevelLoadingDelay = -1;
};

}  // namespace

// Specialised outside the unnamed namespace, as C++ requires a namespace that encloses the primary
// template.
template <>
struct JsonRecord<Delays> {
    static const JsonRecordDescription<Delays>& Description() {
        static const auto d = JsonRecordDescription<Delays>("Tests.Delays").Member("LevelLoadingDelay", &Delays::LevelLoadingDelay);
        return d;
    }
};

namespace {

class StartupConfig : public Configurable {
public:
    const Delays& Settings() const { return settings_; }
    void SetSettings(Delays value) {
        settings_ = value;
        // The thread is noted inside the setter because that is the moment of filling. A check
        // made by the test afterwards would just describe the test's own thread.
        filledOnMainThread = Eng::MainThread::IsCurrent();
    }
    bool filledOnMainThread = false;
    const Delays& Tagged() const { return tagged_; }
    void SetTagged(Delays value) { tagged_ = value; }

    const ConfigClassInfo& ClassInfo() const override {
        static const ConfigClassInfo info = ConfigClassBuilder<StartupConfig>("Tests.StartupConfig")
                                                .Property("Settings", &StartupConfig::Settings, &StartupConfig::SetSettings,
                                                          ConfigJsonPropertyAttribute("levels_settings"))
                                                .Property("Tagged", &StartupConfig::Tagged, &StartupConfig::SetTagged,
                                                          ConfigJsonPropertyAttribute("tagged"))
                                                .Build();
        return info;
    }

private:
    Delays settings_;
    Delays tagged_;
};

// Differs from StartupConfig in its type alone. Launch registers it under "ThirdParty.Library",
// and the first test expects it to get no binding.
class ForeignConfig : public StartupConfig {};

// A remote source kind over the local server.
class LocalRemoteKind : public IConfigServiceProvider {
public:
    LocalRemoteKind(std::string url, std::filesystem::path data) : url_(std::move(url)), data_(std::move(data)) {}
    std::string Name() const override { return "Local Remote Configs"; }
    // Ranks above the built-in source: with both kinds present, the log names this one as main and
    // Resources Configs as backup.
    std::int32_t Priority() const override { return 10; }
    // Builds a new RemoteConfig per call, so a second launch shares no objects with the first one,
    // just the data folder.
    std::unique_ptr<IConfigServiceWrapper> CreateWrapper() override {
        Sdk::RemoteConfigOptions options;
        options.url = url_;
        options.dataFolder = data_;
        options.developerMode = true;
        return std::make_unique<FirebaseRemoteConfigWrapper>(std::make_shared<Sdk::RemoteConfig>(options));
    }

private:
    std::string url_;
    std::filesystem::path data_;
};

// Turns the two protected hooks into plain lists. Fill them before InstallBindings; empty kinds
// make the installation fail.
class TestConfigsInstaller : public ConfigsModuleInstaller {
public:
    std::vector<ConfigServiceProviderFactory> kinds;
    std::vector<AutoConfigurableRegistration> configurables;

protected:
    std::vector<ConfigServiceProviderFactory> ServiceProviderKinds() const override { return kinds; }
    std::vector<AutoConfigurableRegistration> Configurables() const override { return configurables; }
};

// The meta block in front means the text as a whole is not JSON. It has to be split off before the
// value can be parsed into Delays.
const char* const kTagged = R"(_meta:{"abTestName":"delay_test","abVariant":"built"}{"LevelLoadingDelay":1})";

class ConfigsModuleTest : public ::testing::Test {
protected:
    // The previous root is saved in the initialiser list, before the body points Resources at the
    // temporary folder. The files are written first, so the new root is complete when it becomes
    // active.
    ConfigsModuleTest() : previousRoot_(Eng::Resources::root()) {
        std::filesystem::create_directories(resources_.path() / "Configs");
        std::filesystem::create_directories(resources_.path() / "Settings");
        Eng::Files::SafeWrite(resources_.path() / "Configs" / "levels_settings.json", R"({"LevelLoadingDelay":0.5})");
        Eng::Files::SafeWrite(resources_.path() / "Configs" / "tagged.json", kTagged);
        Eng::Files::SafeWrite(resources_.path() / "Settings" / "CacheSettings.json", R"({"isCacheEnabled":true})");
        Eng::Resources::SetRoot(resources_.path());
    }
    // Runs before the members are destroyed, so Resources no longer points at the temporary folder
    // when that folder goes away.
    ~ConfigsModuleTest() override { Eng::Resources::SetRoot(previousRoot_); }

    // A fresh launch: a new container over the same data folder.
    void Launch(bool withRemote = true) {
        container_ = std::make_unique<Eng::Container>();
        installer_ = std::make_unique<TestConfigsInstaller>();
        installer_->kinds.push_back([] { return std::make_unique<ResourcesConfigs>(); });
        if (withRemote) {
            // The URL and the data folder are captured by value, so the factory does not depend on
            // the fixture when it is called.
            installer_->kinds.push_back([url = server_.Url(), data = harness_.dataDir()] {
                return std::make_unique<LocalRemoteKind>(url, data);
            });
        }
        // The string beside each class decides whether it is bound: "Game.Tests" is accepted,
        // "ThirdParty.Library" is not.
        installer_->configurables = {AutoConfigurable<StartupConfig>("Game.Tests"),
                                     AutoConfigurable<ForeignConfig>("ThirdParty.Library")};
        // Injection comes first because the installer works on the injected container. Resolving
        // comes last, after the bindings exist and the container has started.
        container_->Inject(*installer_);
        installer_->InstallBindings();
        container_->Start();
        config_ = container_->Resolve<StartupConfig>();
        remote_ = container_->Resolve<IConfigFetcher>(FetcherOrigin::Remote);
    }

    // The task has to be complete on return even while the server holds its answer: the command
    // starts the fetching and does not wait for it. An ASSERT here leaves just this helper, not
    // the calling test.
    void RunInit() {
        init_ = container_->Instantiate<InitConfigsFetchingCommand>();
        Eng::Task<> task = init_->Execute();
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }
    // May return a task that is still pending. The command is kept in a member so that it lives on
    // while the test advances the clock.
    Eng::Task<> StartApply() {
        apply_ = container_->Instantiate<ApplyFetchedConfigsCommand>();
        return apply_->Execute();
    }

    std::filesystem::path CacheFile() const { return harness_.dataDir() / "cache.dat"; }
    // Dereferences the read result without a check, so call it once the cache file is known to
    // exist.
    CacheSave CacheOnDisk() const { return CacheSaver::FromFileBytes(*Eng::Files::ReadAll(CacheFile())); }

    // Declared first and so destroyed last: the server outlives the container and the commands
    // that may still be talking to it.
    Testing::LocalHttpServer server_;
    Eng::Testing::EngineHarness harness_;
    Eng::Testing::TempDir resources_;
    std::filesystem::path previousRoot_;
    std::unique_ptr<Eng::Container> container_;
    std::unique_ptr<TestConfigsInstaller> installer_;
    std::shared_ptr<StartupConfig> config_;
    std::shared_ptr<IConfigFetcher> remote_;
    std::unique_ptr<InitConfigsFetchingCommand> init_;
    std::unique_ptr<ApplyFetchedConfigsCommand> apply_;
};

TEST_F(ConfigsModuleTest, RemoteFailingAtOnceFillsFromBuiltInTextsAndSavesTheCache) {
    server_.SetResponse(500, "{}");
    Launch();
    EXPECT_TRUE(harness_.capture().Contains(
        "RC: Using Local Remote Configs as main configs provider, Resources Configs as backup."));
    EXPECT_FALSE(container_->HasBinding<ForeignConfig>());
    RunInit();
    remote_->Wait();
    EXPECT_TRUE(harness_.capture().Contains("Setting Fetcher IsLoaded to False"));
    // IsLoaded becomes true after a failed fetch as well. It means that the attempt is over, not
    // that remote values arrived, and it lets the apply command go on without waiting.
    EXPECT_TRUE(remote_->IsLoaded());

    Eng::Task<> apply = StartApply();
    ASSERT_TRUE(apply.IsCompletedSuccessfully());
    EXPECT_TRUE(harness_.capture().Contains("Configs are already loaded, not waiting."));
    EXPECT_FLOAT_EQ(config_->Settings().LevelLoadingDelay, 0.5f);
    EXPECT_FLOAT_EQ(config_->Tagged().LevelLoadingDelay, 1.0f);  // the cache took the meta off

    const CacheSave saved = CacheOnDisk();
    ASSERT_EQ(saved.configs.count("tagged"), 1u);
    // The cache stores the meta block and the bare value separately, so the variant survives
    // although the filled object never sees it.
    EXPECT_EQ(saved.configs.at("tagged").meta.abVariant, "built");
    EXPECT_EQ(saved.configs.at("tagged").value, R"({"LevelLoadingDelay":1})");
    const auto events = Sdk::AnalyticsOutbox(harness_.dataDir() / Sdk::AnalyticsOutbox::FileName).ReadEvents();
    // One event for two filled properties: levels_settings has no meta block and so belongs to no
    // test.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ab_test_config_applied");
}

TEST_F(ConfigsModuleTest, RemoteAnsweringWithinFiveSecondsWinsAndThePlayerKeepsTheFirstVariant) {
    // The upper-case LEVELS_SETTINGS must still fill the property declared as levels_settings, so
    // remote keys match regardless of case.
    server_.SetResponse(200, R"({"entries":{"LEVELS_SETTINGS":"{\"LevelLoadingDelay\":2}",)"
                             R"("tagged":"_meta:{\"abTestName\":\"delay_test\",\"abVariant\":\"remote\"}{\"LevelLoadingDelay\":3}"}})");
    // Holding the answer keeps the fetch open, so the apply command really has to wait.
    server_.Hold();
    Launch();
    RunInit();
    // The clock may move on only after the request has reached the server. Otherwise the test
    // would not show that a running request is being waited for.
    ASSERT_TRUE(server_.WaitForRequests(1));
    Eng::Task<> apply = StartApply();
    // Two seconds is inside the five-second limit, so the command must still be pending.
    ASSERT_TRUE(harness_.RunUntil([&] { return harness_.engine().clock().Now() >= 2.0; }));
    EXPECT_FALSE(apply.IsCompleted());
    server_.Release();
    remote_->Wait();
    // The answer came on the service's thread; the command goes on on the main thread.
    EXPECT_FALSE(apply.IsCompleted());
    // Running the harness gives the main thread the chance to resume the command, which then fills
    // the object there.
    ASSERT_TRUE(harness_.RunUntil([&] { return apply.IsCompleted(); }, 5));
    EXPECT_TRUE(config_->filledOnMainThread);
    EXPECT_FLOAT_EQ(config_->Settings().LevelLoadingDelay, 2.0f);
    EXPECT_FLOAT_EQ(config_->Tagged().LevelLoadingDelay, 3.0f);
    EXPECT_FALSE(harness_.capture().Contains("Configs fetching timeout reached."));
    EXPECT_EQ(CacheOnDisk().configs.at("tagged").meta.abVariant, "remote");

    // The next launch: the server has another variant, the player keeps the one received.
    server_.SetResponse(200, R"({"entries":{"tagged":"_meta:{\"abTestName\":\"delay_test\",\"abVariant\":\"other\"}{\"LevelLoadingDelay\":4}"}})");
    harness_.Restart();
    harness_.capture().Clear();
    Launch();
    RunInit();
    remote_->Wait();
    ASSERT_TRUE(StartApply().IsCompleted());
    EXPECT_FLOAT_EQ(config_->Tagged().LevelLoadingDelay, 3.0f);
    EXPECT_EQ(CacheOnDisk().configs.at("tagged").meta.abVariant, "remote");
}

// The command gives up at five seconds and fills from the built-in text. The remote fetch itself
// goes on and is dealt with when it ends.
TEST_F(ConfigsModuleTest, RemoteAnsweringAfterSevenSecondsUpdatesTheCacheLater) {
    server_.SetResponse(200, R"({"entries":{"levels_settings":"{\"LevelLoadingDelay\":2}"}})");
    server_.Hold();
    Launch();
    RunInit();
    ASSERT_TRUE(server_.WaitForRequests(1));
    Eng::Task<> apply = StartApply();
    ASSERT_TRUE(harness_.RunUntil([&] { return apply.IsCompleted(); }));
    EXPECT_NEAR(harness_.engine().clock().Now(), 5.0, 0.05);
    EXPECT_TRUE(harness_.capture().Contains("Configs fetching timeout reached."));
    EXPECT_FLOAT_EQ(config_->Settings().LevelLoadingDelay, 0.5f);
    // No cache file yet: saving is put off until the remote fetch is over, even though the configs
    // are already applied.
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));

    // The command finished about two seconds earlier, so the answer now arrives well past the
    // limit.
    ASSERT_TRUE(harness_.RunUntil([&] { return harness_.engine().clock().Now() >= 6.99; }));
    server_.Release();
    remote_->Wait();
    ASSERT_TRUE(harness_.RunUntil([&] { return std::filesystem::exists(CacheFile()); }, 5));
    // The remote fetch is over after the timeout (the built-in one was over at once).
    const int over = harness_.capture().IndexOf("Fetch over.", static_cast<std::size_t>(
                                                                   harness_.capture().IndexOf("Configs fetching timeout reached.")));
    const int loadedFalse = harness_.capture().IndexOf("Setting Fetcher IsLoaded to False", over);
    const int error = harness_.capture().IndexOf("Remote config loading error: canceled = False, faulted = False, timedOut = True", over);
    const int loadedTrue = harness_.capture().IndexOf("Setting Fetcher IsLoaded to True", over);
    ASSERT_GE(over, 0);
    // The order matters: the failed state and its reason are logged before IsLoaded turns true,
    // which marks the end of the attempt.
    EXPECT_LT(over, loadedFalse);
    EXPECT_LT(loadedFalse, error);
    EXPECT_LT(error, loadedTrue);
    // The server sent 2, but the fetch counts as timed out, so the cache is saved with the
    // built-in 0.5.
    EXPECT_EQ(CacheOnDisk().configs.at("levels_settings").value, R"({"LevelLoadingDelay":0.5})");
}

// With a single source, main and backup are the same and the texts reach the parser unsplit.
// Settings has no meta block and is filled as usual, while Tagged keeps its -1.
TEST_F(ConfigsModuleTest, OnlyTheBuiltInSourceMakesItsFetcherThePrimaryInsteadOfTheCache) {
    Launch(false);
    EXPECT_TRUE(harness_.capture().Contains("RC: Using Resources Configs as main configs provider, Resources Configs as backup."));
    RunInit();
    ASSERT_TRUE(StartApply().IsCompleted());
    EXPECT_FLOAT_EQ(config_->Settings().LevelLoadingDelay, 0.5f);
    // Without the cache in front, nothing takes the meta block off.
    EXPECT_FLOAT_EQ(config_->Tagged().LevelLoadingDelay, -1.0f);
    EXPECT_TRUE(harness_.capture().Contains("Failed to fill property with key \"tagged\". The property will be unassigned."));
}

TEST_F(ConfigsModuleTest, DamagedCacheFileDoesNotStopTheStart) {
    // Written before Launch so that the module meets the unreadable file during start-up.
    Eng::Files::SafeWrite(CacheFile(), "garbage!");
    server_.SetResponse(500, "{}");
    Launch();
    RunInit();
    EXPECT_TRUE(harness_.capture().Contains("cannot be read; starting with an empty cache"));
    remote_->Wait();
    ASSERT_TRUE(StartApply().IsCompleted());
    // Reading the file back also shows that the unreadable content was replaced by a valid cache.
    EXPECT_EQ(CacheOnDisk().configs.count("levels_settings"), 1u);
}

TEST_F(ConfigsModuleTest, InstallationNeedsASourceKind) {
    container_ = std::make_unique<Eng::Container>();
    // Both lists stay empty. The container is injected all the same, so the missing source kinds
    // are the reason for the failure.
    TestConfigsInstaller installer;
    container_->Inject(installer);
    try {
        installer.InstallBindings();
        FAIL();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "No service providers for Vorn.Configs. There should be at lease Resource service provider.");
    }
}

TEST_F(ConfigsModuleTest, CheckReportsAMissingCacheSettingsAsset) {
    // Neither injected nor installed: Verify needs just the Resources root set by the fixture.
    TestConfigsInstaller installer;
    EXPECT_TRUE(installer.Verify().Verified);
    EXPECT_EQ(installer.Name(), "Vorn.Configs");
    EXPECT_EQ(installer.Priority(), 10);
    EXPECT_NE(installer.ModuleInitializer(), nullptr);
    // The same installer is asked again after the removal, which shows that the check looks at the
    // asset on each call and keeps no earlier result.
    std::filesystem::remove(resources_.path() / "Settings" / "CacheSettings.json");
    const auto result = installer.Verify();
    EXPECT_FALSE(result.Verified);
    ASSERT_TRUE(result.Errors.has_value());
    EXPECT_EQ(*result.Errors, (std::vector<std::string>{"Please, add CacheSettings asset to Resources/Settings via "
                                                        "Create menu (Vorn/Configs/Cache/Settings)"}));
}

}  // namespace
}  // namespace Vorn::Configs
