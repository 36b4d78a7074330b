// The configuration cache: meta rules per key, its file, and the A/B-test event.
#include "src/configs/ConfigCache.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Utf16.h"
#include "sdk/analytics/AnalyticsOutbox.h"
#include "src/configs/CacheSaver.h"
#include "src/configs/ConfigAnalyticsRouter.h"
#include "src/configs/ConfigErrors.h"
#include "src/configs/MultiConfig.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Configs {
namespace {

// Feeds the configuration cache with texts that change between reads and checks which variant it
// keeps, what it writes to disk and what it reports to analytics. MapProvider plays the source and
// FixedVersion a running version 1.2.0 that is not new; the fixture wires both into a fresh cache.
// The saver tests skip that fixture: they put a CacheSave into a cache with Serialize, pass it
// through the file with CacheSaver and a CacheIoWorker, and read it back with Deserialize. The
// last tests follow an A/B-test event from the applied text to a recording wrapper and to the
// outbox file.
class MapProvider : public IConfigProvider {
public:
    // A missing key is reported by throwing, which is how the cache gets to see a failing provider
    // in these tests.
    std::string GetConfigOf(const std::string& key) override {
        for (const auto& [k, text] : entries) {
            if (k == key) return text;
        }
        throw KeyNotFoundError("Config of " + key + " wasn't found.");
    }
    std::string GetMultiConfigOf(const std::string& key) override { return JoinMultiConfig(entries, key); }
    // A known key is overwritten in place, so keys stay unique and keep their first position in
    // the list that is handed to JoinMultiConfig.
    void Set(const std::string& key, const std::string& text) {
        for (auto& [k, t] : entries) {
            if (k == key) {
                t = text;
                return;
            }
        }
        entries.emplace_back(key, text);
    }
    std::vector<std::pair<std::string, std::string>> entries;
};

class FixedVersion : public IVersionProvider {
public:
    AppVersion CurrentVersion() const override { return {1, 2, 0}; }
    bool IsNewVersion() const override { return false; }
    // Parsing goes to the real VersionProvider, so version texts in a meta are read by its rules
    // although the running version is fixed.
    AppVersion ParseVersionString(const std::string& text) const override { return VersionProvider().ParseVersionString(text); }
};

class ConfigCacheTest : public ::testing::Test {
protected:
    // The default member initializers have already run when this body starts, so the provider and
    // the cache exist here. Initialize is called once the extractor, the version provider and the
    // source are set.
    ConfigCacheTest() {
        cache_->SetMetaExtractor(std::make_shared<MetaExtractor>());
        cache_->SetVersionProvider(std::make_shared<FixedVersion>());
        cache_->SetProvider(provider_);
        cache_->Initialize();
    }

    // Declared first, so it is built before the provider and the cache and destroyed after them.
    Eng::Testing::EngineHarness harness_;
    std::shared_ptr<MapProvider> provider_ = std::make_shared<MapProvider>();
    std::shared_ptr<ConfigCache> cache_ = std::make_shared<ConfigCache>();
};

TEST_F(ConfigCacheTest, KeepsTheFirstForeverVariantAndTakesEveryTimeTexts) {
    // A text without "_meta:" gets the default meta. At equal priority that keeps the first text
    // of "a", while "every_time" lets the second text of "b" in. The meta prefix is cut off, so
    // the value of "b" is "[1]" alone.
    provider_->Set("a", R"([1])");
    provider_->Set("b", R"(_meta:{"type":"every_time"}[1])");
    EXPECT_EQ(cache_->GetConfigOf("a"), "[1]");
    EXPECT_EQ(cache_->GetConfigOf("b"), "[1]");

    provider_->Set("a", R"([2])");
    provider_->Set("b", R"(_meta:{"type":"every_time"}[2])");
    EXPECT_EQ(cache_->GetConfigOf("a"), "[1]");
    EXPECT_EQ(cache_->GetConfigOf("b"), "[2]");

    // Priority 1 beats the cached 0, so this text replaces one that an equal priority would have
    // kept.
    provider_->Set("a", R"(_meta:{"priority":1}[3])");
    EXPECT_EQ(cache_->GetConfigOf("a"), "[3]");
    EXPECT_EQ(cache_->GetConfig("a", false)->meta.priority, 1);
    provider_->Set("a", R"(_meta:{"type":"every_time"}[4])");
    EXPECT_EQ(cache_->GetConfigOf("a"), "[3]");  // a lower priority never replaces
}

TEST_F(ConfigCacheTest, KeepsTextsTheProviderNoLongerHas) {
    provider_->Set("a", "[1]");
    // This read puts "a" into the cache. Without it there would be nothing to fall back on once
    // the provider is emptied.
    cache_->GetConfigOf("a");
    provider_->entries.clear();
    EXPECT_EQ(cache_->GetConfigOf("a"), "[1]");
    EXPECT_TRUE(harness_.capture().Contains("Failed to fetch config from provider: a"));
    // "b" was not cached before the provider lost its entries, so GetConfigOf passes on a
    // KeyNotFoundError where GetConfig answers with an empty optional.
    EXPECT_THROW(cache_->GetConfigOf("b"), KeyNotFoundError);
    EXPECT_FALSE(cache_->GetConfig("b", false).has_value());
}

TEST_F(ConfigCacheTest, MultiConfigKeysAreCachedUnderThePrefix) {
    provider_->Set("level_1", "[1]");
    provider_->Set("level_2", "[2]");
    // The arrays of both levels are joined into one, [1] and [2] giving [1,2], and the result is
    // stored with the prefix itself as its key.
    EXPECT_EQ(cache_->GetMultiConfigOf("level_"), "[1,2]");
    EXPECT_EQ(cache_->Deserialize().configs.count("level_"), 1u);
}

TEST_F(ConfigCacheTest, BrokenMetaIsLoggedAndTheWholeTextUsed) {
    // The closing brace of the meta is missing, so it cannot be split from the value. The cache
    // then takes the whole text, prefix included, and pairs it with a default ConfigMeta.
    provider_->Set("k", R"(_meta:{"type":"every_time"[1])");
    EXPECT_EQ(cache_->GetConfigOf("k"), R"(_meta:{"type":"every_time"[1])");
    EXPECT_EQ(cache_->GetConfig("k", false)->meta, ConfigMeta{});
    EXPECT_TRUE(harness_.capture().Contains(
        "Failed to parse config with key: k. Please check that config has valid meta or no meta at all.\n"));
}

TEST_F(ConfigCacheTest, EmptyTextIsNoConfig) {
    // The provider answers without throwing here, yet an empty text counts as a missing key in
    // both ways of asking.
    provider_->Set("k", "");
    EXPECT_FALSE(cache_->GetConfig("k", false).has_value());
    EXPECT_THROW(cache_->GetConfigOf("k"), KeyNotFoundError);
}

std::string Utf16(const std::string& text) { return Eng::Utf8ToUtf16Le(text); }

TEST(CacheSaver, WritesIndentedJsonAsUtf16LittleEndianWithoutMark) {
    Eng::Testing::EngineHarness harness;
    auto cache = std::make_shared<ConfigCache>();
    // The app version and the A/B variant stay unset, which the file must show as null and not by
    // leaving the fields out.
    ConfigMeta meta;
    meta.type = "every_time";
    meta.priority = 2;
    meta.abTestName = "levels_ab";
    // The value holds a quote and a two-byte UTF-8 character. In the file the quote is escaped,
    // while the character is written as itself and not as an escape sequence.
    cache->Serialize(CacheSave{{{"levels_order", Config{meta, "{\"a\":\"\xC3\xA9\"}"}}}});
    auto worker = std::make_shared<CacheIoWorker>();
    EXPECT_EQ(worker->Filename(), harness.dataDir() / "cache.dat");
    CacheSaver(cache, worker).Save();

    const std::string expected =
        "{\n"
        "  \"configs\": {\n"
        "    \"levels_order\": {\n"
        "      \"meta\": {\n"
        "        \"type\": \"every_time\",\n"
        "        \"priority\": 2,\n"
        "        \"appVersion\": null,\n"
        "        \"abTestName\": \"levels_ab\",\n"
        "        \"abVariant\": null\n"
        "      },\n"
        "      \"value\": \"{\\\"a\\\":\\\"\xC3\xA9\\\"}\"\n"
        "    }\n"
        "  }\n"
        "}";
    const auto written = Eng::Files::ReadAll(worker->Filename());
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, Utf16(expected));
    // An ASCII character takes its own byte followed by a zero in little-endian order. A byte
    // order mark would put 0xFF in front of the brace.
    EXPECT_EQ(static_cast<unsigned char>((*written)[0]), '{');
    EXPECT_EQ((*written)[1], '\0');

    auto loaded = std::make_shared<ConfigCache>();
    auto load = CacheSaver(loaded, worker).Load();
    // The task is already complete when Load returns, so the cache can be checked without running
    // frames.
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(loaded->Deserialize().configs, cache->Deserialize().configs);
}

TEST(CacheSaver, KeepsThePreviousFileAsBackupAndLeavesNoTemporaryFile) {
    Eng::Testing::EngineHarness harness;
    auto cache = std::make_shared<ConfigCache>();
    auto worker = std::make_shared<CacheIoWorker>();
    CacheSaver saver(cache, worker);
    cache->Serialize(CacheSave{{{"a", Config{ConfigMeta{}, "1"}}}});
    saver.Save();
    // The second save moves the file of the first to the backup path: afterwards "cache.dat" holds
    // "2" and its backup "1".
    cache->Serialize(CacheSave{{{"a", Config{ConfigMeta{}, "2"}}}});
    saver.Save();
    EXPECT_EQ(CacheSaver::FromFileBytes(*Eng::Files::ReadAll(worker->Filename())).configs.at("a").value, "2");
    EXPECT_EQ(CacheSaver::FromFileBytes(*Eng::Files::ReadAll(Eng::Files::BackupPath(worker->Filename()))).configs.at("a").value, "1");
    EXPECT_FALSE(std::filesystem::exists(Eng::Files::TempPath(worker->Filename())));
}

TEST(CacheSaver, StartsEmptyWithoutFileOrWithADamagedOne) {
    Eng::Testing::EngineHarness harness;
    auto worker = std::make_shared<CacheIoWorker>();
    struct Case {
        const char* what;
        // No value means that the case runs without a file, which differs from a file with damaged
        // bytes.
        std::optional<std::string> bytes;
        bool logsError;
    };
    // The odd case needs its explicit length of 3, because the zero byte would end a plain
    // literal, and three bytes cannot form whole UTF-16 units. The 80,000 nested arrays must end
    // in a logged error and not exhaust the stack. The number 1e300 is valid JSON but does not fit
    // the integer priority.
    const Case cases[] = {
        {"no file", std::nullopt, false},
        {"not JSON", Utf16("{\"configs\": "), true},
        {"odd byte count", std::string("{\0\"", 3), true},
        {"UTF-8 instead of UTF-16", std::string("{\"configs\":{}}"), true},
        {"not a cache", Utf16("[1,2]"), true},
        {"nested 80,000 deep", Utf16(R"({"configs":{"k":{"meta":{"priority":)" + std::string(80'000, '[') +
                                     std::string(80'000, ']') + "}}}}"),
         true},
        {"a priority out of range", Utf16(R"({"configs":{"k":{"meta":{"priority":1e300},"value":"1"}}})"), true},
    };
    for (const Case& c : cases) {
        // Clears away the file of the case before, so that a case without bytes meets a missing
        // file wherever it stands in the table.
        std::filesystem::remove(worker->Filename());
        if (c.bytes) Eng::Files::SafeWrite(worker->Filename(), *c.bytes);
        // Otherwise the error line of an earlier case would count for this one.
        harness.capture().Clear();
        auto cache = std::make_shared<ConfigCache>();
        // The stale entry makes the check for emptiness meaningful: Load has to replace the
        // contents, not just leave a new cache empty.
        cache->Serialize(CacheSave{{{"stale", Config{}}}});
        auto load = CacheSaver(cache, worker).Load();
        ASSERT_TRUE(load.IsCompletedSuccessfully()) << c.what;
        EXPECT_TRUE(cache->Deserialize().configs.empty()) << c.what;
        // Comparing with the flag checks both directions: damaged bytes must log this error, and a
        // missing file must not.
        EXPECT_EQ(harness.capture().Contains("cannot be read; starting with an empty cache"), c.logsError) << c.what;
    }
}

TEST(CacheSaver, AMissingFileIsReadFromItsBackup) {
    Eng::Testing::EngineHarness harness;
    auto worker = std::make_shared<CacheIoWorker>();
    // What an interrupted write leaves: the old content moved to ".bak", no "cache.dat".
    Eng::Files::SafeWrite(Eng::Files::BackupPath(worker->Filename()),
                          CacheSaver::ToFileBytes(CacheSave{{{"kept", Config{ConfigMeta{}, "[1]"}}}}));
    auto cache = std::make_shared<ConfigCache>();
    CacheSaver(cache, worker).Load();
    EXPECT_EQ(cache->Deserialize().configs.at("kept").value, "[1]");
    const int warning = harness.capture().IndexOf("is missing; reading its backup");
    // IndexOf gives a negative number for a line that was not logged. Stopping here keeps that
    // number from being cast to a huge index below.
    ASSERT_GE(warning, 0);
    EXPECT_EQ(harness.capture().lines()[static_cast<std::size_t>(warning)].level, Eng::LogLevel::Warning);
}

// A damaged "cache.dat" beside a sound ".bak": the player keeps the variants of the ".bak",
// and the next write does not turn the damaged file into the backup.
TEST(CacheSaver, ADamagedFileIsReadFromItsSoundBackupWhichTheNextWriteKeeps) {
    Eng::Testing::EngineHarness harness;
    auto worker = std::make_shared<CacheIoWorker>();
    // Kept as bytes, so that the backup can be compared with exactly this content after the next
    // write.
    const auto kept = CacheSaver::ToFileBytes(CacheSave{{{"levels_order", Config{ConfigMeta{}, "variant B"}}}});
    Eng::Files::SafeWrite(Eng::Files::BackupPath(worker->Filename()), kept);
    Eng::Files::SafeWrite(worker->Filename(), Utf16("{\"configs\": "));
    auto cache = std::make_shared<ConfigCache>();
    CacheSaver saver(cache, worker);
    ASSERT_TRUE(saver.Load().IsCompletedSuccessfully());
    // The main file is cut-off JSON, so this value can only have come from the backup.
    EXPECT_EQ(cache->Deserialize().configs.at("levels_order").value, "variant B");
    EXPECT_TRUE(harness.capture().Contains("cannot be read ("));
    // The damaged file is still reported, but the message about an empty cache has to wait until
    // the backup fails as well.
    EXPECT_FALSE(harness.capture().Contains("starting with an empty cache"));

    saver.Save();
    EXPECT_EQ(Eng::Files::ReadAll(Eng::Files::BackupPath(worker->Filename())), kept);
    EXPECT_EQ(CacheSaver::FromFileBytes(*Eng::Files::ReadAll(worker->Filename())).configs.at("levels_order").value,
              "variant B");
}

TEST(CacheSaver, AFailedWriteIsLoggedAndKeepsThePreviousFile) {
    Eng::Testing::EngineHarness harness;
    const auto folder = harness.dataDir() / "blocked";
    CacheIoWorker worker(folder / "cache.dat");
    Eng::Files::SafeWrite(worker.Filename(), "old");
    std::filesystem::create_directories(folder / "cache.dat.tmp");  // the temporary file cannot be made
    // Write reports a failure by its return value and a log line and does not throw, and the old
    // content must still be readable under the real name.
    EXPECT_FALSE(worker.Write("new"));
    EXPECT_TRUE(harness.capture().Contains("Config cache could not be written"));
    EXPECT_EQ(*Eng::Files::ReadAll(worker.Filename()), "old");
}

// Collects the events in memory in the order they were sent, so the router can be tested without
// the outbox.
class OutboxWrapper : public IAnalyticsWrapper {
public:
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) override {
        events.push_back({eventName, parameters});
    }
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
};

TEST_F(ConfigCacheTest, AppliedTextOfAnAbTestSendsOneEvent) {
    auto wrapper = std::make_shared<OutboxWrapper>();
    // The router shares the fixture's cache. The applied texts below are a bare "{}", so the test
    // name and the variant have to come from the config that the cache finds under the key.
    ConfigAnalyticsRouter router(std::make_shared<MetaExtractor>(), cache_, wrapper);
    provider_->Set("levels_order", R"(_meta:{"abTestName":"order_test","abVariant":"b"}{})");
    provider_->Set("plain", "{}");
    provider_->Set("empty_test", R"(_meta:{"abTestName":"","abVariant":"b"}{})");
    router.SendEventAboutAppliedConfig("levels_order", false, "{}");
    router.SendEventAboutAppliedConfig("plain", false, "{}");
    router.SendEventAboutAppliedConfig("empty_test", false, "{}");
    // One event from three calls: "plain" names no test, and an empty test name counts as none.
    ASSERT_EQ(wrapper->events.size(), 1u);
    EXPECT_EQ(wrapper->events[0].first, "ab_test_config_applied");
    EXPECT_EQ(wrapper->events[0].second, (std::map<std::string, std::string>{
                                              {"config_name", "levels_order"}, {"ab_test_name", "order_test"}, {"variant", "b"}}));

    // Not in the cache: the meta of the applied text itself decides.
    router.SendEventAboutAppliedConfig("unknown", false, R"(_meta:{"abTestName":"t2"}[1])");
    ASSERT_EQ(wrapper->events.size(), 2u);
    // This meta has no variant. The parameter is still sent, with an empty text, and at() would
    // throw if it were left out.
    EXPECT_EQ(wrapper->events[1].second.at("variant"), "");
    // With the closing brace missing, neither the cache nor the applied text yields a meta. Both
    // failures are logged and the count stays at 2.
    router.SendEventAboutAppliedConfig("unknown", false, R"(_meta:{"abTestName":"t2"[1])");
    EXPECT_TRUE(harness_.capture().Contains("Failed to parse config for analytics: _meta:"));
    EXPECT_TRUE(harness_.capture().Contains("Failed to get meta for config: unknown\n"));
    EXPECT_EQ(wrapper->events.size(), 2u);
}

TEST(AnalyticsWrapper, RecordsTheEventWithTextParametersInTheOutbox) {
    Eng::Testing::EngineHarness harness;
    AnalyticsWrapper().SendEvent("ab_test_config_applied", {{"config_name", "k"}, {"variant", "a"}});
    // Read back through a second outbox object on the same path, so the event must have reached
    // the file.
    const auto events = Sdk::AnalyticsOutbox(harness.dataDir() / Sdk::AnalyticsOutbox::FileName).ReadEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ab_test_config_applied");
    ASSERT_EQ(events[0].parameters.size(), 2u);
    // The parameters follow the sorted order of the map, "config_name" before "variant", which
    // puts the variant at index 1.
    EXPECT_EQ(std::get<std::string>(events[0].parameters[1].value), "a");
}

}  // namespace
}  // namespace Vorn::Configs
