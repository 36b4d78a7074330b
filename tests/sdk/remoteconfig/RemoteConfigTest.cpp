// The remote configuration client against a local server.
#include "sdk/remoteconfig/RemoteConfig.h"

#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "tests/sdk/remoteconfig/LocalHttpServer.h"
#include "tests/support/EngineHarness.h"

namespace Sdk {
namespace {

using namespace std::chrono_literals;

// Runs one fetch and hands back its outcome (the callback may run on the client's thread).
std::exception_ptr Fetch(RemoteConfig& config, std::chrono::seconds expiration = 1h) {
    std::promise<std::exception_ptr> outcome;
    auto future = outcome.get_future();
    config.FetchAsync(expiration, [&outcome](std::exception_ptr error) { outcome.set_value(error); });
    return future.get();
}

RemoteConfigErrorCode CodeOf(std::exception_ptr error, long* status = nullptr) {
    try {
        std::rethrow_exception(error);
    } catch (const RemoteConfigError& e) {
        if (status) *status = e.HttpStatus();
        return e.ErrorCode();
    }
}

class RemoteConfigTest : public ::testing::Test {
protected:
    RemoteConfigOptions Options(bool developerMode = false) {
        RemoteConfigOptions options;
        options.url = server_.Url();
        options.dataFolder = data_.path();
        options.developerMode = developerMode;
        options.clock = [this] { return RemoteConfig::Clock::time_point(std::chrono::seconds(now_.load())); };
        return options;
    }

    Testing::LocalHttpServer server_;
    Eng::Testing::TempDir data_;
    std::atomic<std::int64_t> now_{1'700'000'000};
};

TEST_F(RemoteConfigTest, FetchedValuesServeOnlyOnceActivated) {
    server_.SetResponse(200, R"({"entries":{"level_1":"[1]","levels_order":"{}","other":"x<NEWLINE>y"}})");
    RemoteConfig config(Options());
    EXPECT_EQ(Fetch(config), nullptr);
    EXPECT_TRUE(config.GetKeysByPrefix("").empty());
    EXPECT_TRUE(config.ActivateAsync().get());
    EXPECT_FALSE(config.ActivateAsync().get());
    EXPECT_EQ(config.GetKeysByPrefix(""), (std::vector<std::string>{"level_1", "levels_order", "other"}));
    EXPECT_EQ(config.GetKeysByPrefix("level_"), (std::vector<std::string>{"level_1"}));
    EXPECT_EQ(config.GetValue("other").StringValue(), "x<NEWLINE>y");
    EXPECT_EQ(config.GetValue("missing").StringValue(), "");
}

TEST_F(RemoteConfigTest, FetchYoungerThanTheExpirationIsAnsweredFromKeptValues) {
    server_.SetResponse(200, R"({"entries":{"a":"1"}})");
    {
        RemoteConfig config(Options());
        ASSERT_EQ(Fetch(config), nullptr);
        EXPECT_EQ(server_.RequestCount(), 1);
        now_ += 3599;
        ASSERT_EQ(Fetch(config), nullptr);
        EXPECT_EQ(server_.RequestCount(), 1);
    }
    // The kept values outlive the instance: a new launch within the hour makes no request.
    server_.SetResponse(200, R"({"entries":{"a":"2"}})");
    RemoteConfig relaunched(Options());
    ASSERT_EQ(Fetch(relaunched), nullptr);
    EXPECT_EQ(server_.RequestCount(), 1);
    relaunched.ActivateAsync().get();
    EXPECT_EQ(relaunched.GetValue("a").StringValue(), "1");

    now_ += 2;  // an hour and a second after the first fetch
    ASSERT_EQ(Fetch(relaunched), nullptr);
    EXPECT_EQ(server_.RequestCount(), 2);
    EXPECT_EQ(relaunched.GetValue("a").StringValue(), "1");
    EXPECT_TRUE(relaunched.ActivateAsync().get());
    EXPECT_EQ(relaunched.GetValue("a").StringValue(), "2");
}

TEST_F(RemoteConfigTest, ActivatedValuesAreKeptAcrossLaunches) {
    server_.SetResponse(200, R"({"entries":{"k":"v"}})");
    {
        RemoteConfig config(Options());
        ASSERT_EQ(Fetch(config), nullptr);
        config.ActivateAsync().get();
    }
    RemoteConfig relaunched(Options());
    EXPECT_EQ(relaunched.GetValue("k").StringValue(), "v");
    EXPECT_FALSE(relaunched.ActivateAsync().get());
}

TEST_F(RemoteConfigTest, DeveloperModeAlwaysAsksTheServer) {
    RemoteConfig config(Options(true));
    ASSERT_EQ(Fetch(config), nullptr);
    ASSERT_EQ(Fetch(config), nullptr);
    EXPECT_EQ(server_.RequestCount(), 2);
}

TEST_F(RemoteConfigTest, FailuresCarryTheirErrorCodeAndKeepTheValues) {
    server_.SetResponse(200, R"({"entries":{"k":"v"}})");
    RemoteConfig config(Options(true));
    ASSERT_EQ(Fetch(config), nullptr);

    struct Case {
        int status;
        std::string body;
        RemoteConfigErrorCode code;
    };
    const Case cases[] = {
        {500, "{}", RemoteConfigErrorCode::HttpStatus},
        {404, R"({"entries":{}})", RemoteConfigErrorCode::HttpStatus},
        {200, "not json", RemoteConfigErrorCode::MalformedBody},
        {200, R"(["entries"])", RemoteConfigErrorCode::MalformedBody},
        {200, R"({"values":{}})", RemoteConfigErrorCode::MalformedBody},
        {200, R"({"entries":{"k":5}})", RemoteConfigErrorCode::MalformedBody},
        {200, "{\"entries\":{\"k\":\"v\"},\"x\":" + std::string(80'000, '[') + std::string(80'000, ']') + "}",
         RemoteConfigErrorCode::MalformedBody},
    };
    for (const Case& c : cases) {
        server_.SetResponse(c.status, c.body);
        long status = 0;
        const std::exception_ptr error = Fetch(config);
        ASSERT_NE(error, nullptr) << c.body.substr(0, 80);
        EXPECT_EQ(CodeOf(error, &status), c.code) << c.body.substr(0, 80);
        if (c.code == RemoteConfigErrorCode::HttpStatus) {
            EXPECT_EQ(status, c.status);
        }
    }
    config.ActivateAsync().get();
    EXPECT_EQ(config.GetValue("k").StringValue(), "v");
}

TEST_F(RemoteConfigTest, UnreachableServerIsANetworkError) {
    server_.DropConnections();
    RemoteConfig dropped(Options());
    EXPECT_EQ(CodeOf(Fetch(dropped)), RemoteConfigErrorCode::Network);

    RemoteConfigOptions options = Options();
    options.url = "file:///etc/passwd";
    RemoteConfig otherScheme(options);
    EXPECT_EQ(CodeOf(Fetch(otherScheme)), RemoteConfigErrorCode::Network);
}

TEST_F(RemoteConfigTest, DamagedKeptValuesAreDroppedNotFatal) {
    Eng::Files::SafeWrite(data_.path() / RemoteConfig::StoreFileName, "{broken");
    RemoteConfig config(Options());
    EXPECT_FALSE(config.LastFetchTime().has_value());
    server_.SetResponse(200, R"({"entries":{"k":"v"}})");
    EXPECT_EQ(Fetch(config), nullptr);
    EXPECT_TRUE(config.LastFetchTime().has_value());
}

TEST(RemoteConfigAnswer, StandsInForTheServiceAtOnceOnTheCallingThreadAndKeepsNothing) {
    Eng::Testing::TempDir data;
    RemoteConfigOptions options;
    options.url = "answer:document variant.json";
    options.dataFolder = data.path();
    options.answer = RemoteConfigAnswer{{{"levels_order", "{}"}, {"level_main", "[]"}}, "", "document variant.json"};
    RemoteConfig config(options);
    const auto caller = std::this_thread::get_id();
    bool called = false;
    config.FetchAsync(std::chrono::hours(1), [&](std::exception_ptr error) {
        called = true;
        EXPECT_FALSE(error);
        EXPECT_EQ(std::this_thread::get_id(), caller);
    });
    EXPECT_TRUE(called);  // before FetchAsync returned
    EXPECT_TRUE(config.ActivateAsync().get());
    EXPECT_EQ(config.GetKeysByPrefix("level"), (std::vector<std::string>{"levels_order", "level_main"}));
    EXPECT_EQ(config.GetValue("level_main").StringValue(), "[]");
    EXPECT_FALSE(std::filesystem::exists(data.path() / RemoteConfig::StoreFileName));

    options.answer = RemoteConfigAnswer{{}, "no answer within 5 seconds", "https://example.invalid"};
    RemoteConfig failing(options);
    std::exception_ptr failure;
    failing.FetchAsync(std::chrono::hours(1), [&](std::exception_ptr error) { failure = error; });
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const RemoteConfigError& error) {
        EXPECT_EQ(error.ErrorCode(), RemoteConfigErrorCode::Network);
        EXPECT_STREQ(error.what(), "no answer within 5 seconds");
    }
}

TEST(RemoteConfigAnswer, OverrideWinsOverEveryUrlAndDocumentsReadBack) {
    RemoteConfig::SetUrlOverride(std::string("http://127.0.0.1:9/never"));
    RemoteConfig::SetAnswerOverride(RemoteConfigAnswer{{{"a", "1"}}, "", "document a.json"});
    const RemoteConfig::Entries entries = ParseRemoteConfigDocument(RemoteConfigDocumentText({{"a", "1"}, {"b", "x\"y"}}));
    EXPECT_EQ(entries, (RemoteConfig::Entries{{"a", "1"}, {"b", "x\"y"}}));
    EXPECT_EQ(RemoteConfig::AnswerOverride()->source, "document a.json");
    RemoteConfig::SetAnswerOverride(std::nullopt);
    RemoteConfig::SetUrlOverride(std::nullopt);
    EXPECT_FALSE(RemoteConfig::AnswerOverride());
}

// Kept values a launch cannot use: dropped (or read from their backup), never undefined.
TEST_F(RemoteConfigTest, KeptValuesOutOfRangeOrNestedTooDeeplyAreDamaged) {
    const std::string kStore = data_.path() / RemoteConfig::StoreFileName;
    const std::string cases[] = {
        R"({"fetched":{"url":"u","time":1e300,"entries":{}},"active":null})",
        R"({"fetched":{"url":"u","time":9223372036854775807,"entries":{}},"active":null})",
        R"({"fetched":{"url":"u","time":18446744073709551615,"entries":{}},"active":null})",
        R"({"fetched":{"url":"u","time":"soon","entries":{}},"active":null})",
        R"({"fetched":{"url":"u","time":0,"entries":{}},"active":)" + std::string(80'000, '[') +
            std::string(80'000, ']') + "}",
    };
    for (const std::string& text : cases) {
        Eng::Testing::EngineHarness harness;
        Eng::Files::SafeWrite(kStore, text);
        RemoteConfig config(Options());
        EXPECT_FALSE(config.LastFetchTime().has_value()) << text.substr(0, 80);
        EXPECT_TRUE(harness.capture().Contains("are damaged and were dropped")) << text.substr(0, 80);
    }
}

TEST_F(RemoteConfigTest, DamagedKeptValuesAreReadFromTheirSoundBackup) {
    server_.SetResponse(200, R"({"entries":{"k":"kept"}})");
    {
        RemoteConfig config(Options());
        ASSERT_EQ(Fetch(config), nullptr);
        config.ActivateAsync().get();  // the backup now holds the fetched values
    }
    const auto store = data_.path() / RemoteConfig::StoreFileName;
    Eng::Files::SafeWrite(store, R"({"fetched":{"url":"u","time":1e300,"entries":{}},"active":null})");
    Eng::Testing::EngineHarness harness;
    RemoteConfig relaunched(Options());
    EXPECT_EQ(relaunched.LastFetchTime(), RemoteConfig::Clock::time_point(std::chrono::seconds(now_.load())));
    EXPECT_TRUE(harness.capture().Contains("reading their backup"));
}

TEST_F(RemoteConfigTest, KeptValuesNeverHoldTheUrlsCredentialsOrKey) {
    server_.SetResponse(200, R"({"entries":{"k":"v"}})");
    RemoteConfigOptions options = Options();
    const std::string plain = options.url;
    options.url = "http://reader:hunter2@" + plain.substr(plain.find("://") + 3) + "?key=SECRETKEY#part";
    {
        RemoteConfig config(options);
        ASSERT_EQ(Fetch(config), nullptr);
        config.ActivateAsync().get();
    }
    for (const auto& file : {data_.path() / RemoteConfig::StoreFileName,
                             Eng::Files::BackupPath(data_.path() / RemoteConfig::StoreFileName)}) {
        const std::string kept = Eng::Files::ReadAll(file).value_or("");
        EXPECT_EQ(kept.find("SECRETKEY"), std::string::npos) << kept;
        EXPECT_EQ(kept.find("hunter2"), std::string::npos) << kept;
        EXPECT_NE(kept.find(RedactUrl(options.url)), std::string::npos) << kept;
    }
    // The kept values still count as this URL's: a relaunch within the hour asks nobody.
    RemoteConfig relaunched(options);
    ASSERT_EQ(Fetch(relaunched), nullptr);
    EXPECT_EQ(server_.RequestCount(), 1);
}

// A run that ends while the default instance fetches: the engine's shutdown ends the fetch
// and waits for its callback, so nothing calls back into a program being torn down; the next
// run on the same folder fetches again.
TEST_F(RemoteConfigTest, EngineShutdownEndsTheDefaultInstancesFetchAndWaitsForIt) {
    server_.Hold();
    std::atomic<bool> called{false};
    std::exception_ptr outcome;
    Eng::Testing::EngineHarness harness;
    RemoteConfig::SetUrlOverride(server_.Url());
    RemoteConfig::DefaultInstance()->FetchAsync(std::chrono::seconds(0), [&](std::exception_ptr error) {
        outcome = error;
        called = true;
    });
    ASSERT_TRUE(server_.WaitForRequests(1));
    harness.Restart();
    EXPECT_TRUE(called);
    server_.Release();
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(CodeOf(outcome), RemoteConfigErrorCode::Network);

    server_.SetResponse(200, R"({"entries":{"k":"v"}})");
    auto next = RemoteConfig::DefaultInstance();
    RemoteConfig::SetUrlOverride(std::nullopt);
    EXPECT_EQ(Fetch(*next, std::chrono::seconds(0)), nullptr);
}

TEST(RemoteConfigUrl, CommandLineWinsOverEnvironmentWinsOverSettings) {
    Eng::Testing::EngineHarness harness;
    RemoteConfig::SetUrlOverride(std::nullopt);
    ::unsetenv(RemoteConfig::UrlVariable);
    // The shipped settings name no service: there is no default instance.
    EXPECT_EQ(RemoteConfig::ConfiguredUrl(), std::nullopt);
    try {
        RemoteConfig::DefaultInstance();
        FAIL();
    } catch (const RemoteConfigError& error) {
        EXPECT_EQ(error.ErrorCode(), RemoteConfigErrorCode::NotConfigured);
    }

    ::setenv(RemoteConfig::UrlVariable, "http://127.0.0.1:1/env", 1);
    EXPECT_EQ(RemoteConfig::ConfiguredUrl(), "http://127.0.0.1:1/env");
    RemoteConfig::SetUrlOverride("http://127.0.0.1:1/flag");
    EXPECT_EQ(RemoteConfig::ConfiguredUrl(), "http://127.0.0.1:1/flag");
    auto instance = RemoteConfig::DefaultInstance();
    EXPECT_EQ(instance->Options().url, "http://127.0.0.1:1/flag");
    EXPECT_EQ(instance->Options().dataFolder, harness.dataDir());
    EXPECT_EQ(RemoteConfig::DefaultInstance(), instance);
    RemoteConfig::SetUrlOverride("");
    EXPECT_EQ(RemoteConfig::ConfiguredUrl(), std::nullopt);

    RemoteConfig::SetUrlOverride(std::nullopt);
    ::unsetenv(RemoteConfig::UrlVariable);
}

TEST(RemoteConfigUrl, LogTextsLeaveOutCredentialsAndQueries) {
    EXPECT_EQ(RedactUrl("https://user:secret@host.example/path?key=abc#x"), "https://host.example/path");
    EXPECT_EQ(RedactUrl("http://127.0.0.1:8080/a"), "http://127.0.0.1:8080/a");
}

}  // namespace
}  // namespace Sdk
