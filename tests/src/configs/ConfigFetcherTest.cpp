// Fetching a source once, with built-in defaults and a timeout on the virtual clock.
#include "src/configs/ConfigFetcher.h"

#include <thread>

#include <gtest/gtest.h>

#include "engine/async/Awaiters.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "src/configs/ConfigErrors.h"
#include "src/configs/FirebaseConfigsServiceProvider.h"
#include "src/configs/ResourcesConfigs.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "tests/sdk/remoteconfig/LocalHttpServer.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Configs {
namespace {

// A source whose fetch the test ends.
class ScriptedWrapper : public IConfigServiceWrapper {
public:
    // The task stays open until the test calls SetResult, SetCanceled or SetException on "fetch".
    // Doing that before StartFetching gives a fetch that is already over when it is asked for.
    Eng::Task<> FetchAsync() override { return fetch.GetTask(); }
    // The flag tells a test whether the fetcher took in the answer. It has to stay false after a
    // failure or a timeout.
    bool ApplyFetched() override {
        applied = true;
        return true;
    }
    std::vector<std::string> GetKeys(const std::string&) override {
        std::vector<std::string> keys;
        // Keys show up only after ApplyFetched, so a fetcher that listed them before applying
        // would find nothing.
        if (!applied) return keys;
        for (const auto& [key, text] : server) keys.push_back(key);
        return keys;
    }
    // Keys are compared exactly here, unlike in the fetcher, and an unknown key gives an empty
    // value, not an exception.
    std::unique_ptr<IConfigValueWrapper> GetValue(const std::string& key, const std::string&) override {
        for (const auto& [k, text] : server) {
            if (k == key) return std::make_unique<ConfigValueWrapper>(text);
        }
        return std::make_unique<ConfigValueWrapper>("");
    }
    void LogExceptionDetails(const std::exception& exception) override {
        Eng::Log::Error(std::string("details: ") + exception.what());
    }

    Eng::TaskCompletionSource<> fetch;
    std::vector<std::pair<std::string, std::string>> server;
    bool applied = false;
};

// "Zeta" stands before "alpha" and starts with a capital, so tests can tell storage order from
// sorted order and see that keys are lower-cased.
const std::vector<std::pair<std::string, std::string>> kBuiltIn = {{"levels_order", "built-in order"},
                                                                   {"Zeta", "z"}, {"alpha", "a"}};

class ConfigFetcherTest : public ::testing::Test {
protected:
    // "Levels_Order" equals a built-in key except for its case and so overrides it, while
    // "server_only" arrives as a new key. Defaults are left to the tests, because one of them
    // needs a fetcher without any.
    ConfigFetcherTest() {
        fetcher_->SetServiceWrapper(wrapper_);
        wrapper_->server = {{"Levels_Order", "server order"}, {"server_only", "s"}};
    }

    // The lines logged from `first` on, in order.
    std::vector<std::string> LinesFrom(const std::string& first) {
        const auto texts = harness_.capture().texts();
        const int start = harness_.capture().IndexOf(first);
        // A line that was never logged gives an empty list, so the comparison in the test fails
        // and no iterator is moved before the start.
        if (start < 0) return {};
        return std::vector<std::string>(texts.begin() + start, texts.end());
    }

    Eng::Testing::EngineHarness harness_;
    std::shared_ptr<ScriptedWrapper> wrapper_ = std::make_shared<ScriptedWrapper>();
    std::shared_ptr<ConfigFetcher> fetcher_ = std::make_shared<ConfigFetcher>();
};

TEST_F(ConfigFetcherTest, FetchThatFailsAtOnceLeavesTheBuiltInTexts) {
    fetcher_->SetDefault(kBuiltIn);
    // The fetch has failed before it is started, so StartFetching runs through to the end and the
    // log can be checked without a frame.
    wrapper_->fetch.SetException(std::make_exception_ptr(std::runtime_error("offline")));
    fetcher_->StartFetching();

    // IsLoaded is first set to False and goes to True only after the error has been logged. It
    // ends up True despite the failure because built-in texts can stand in.
    EXPECT_EQ(LinesFrom("Fetch over."),
              (std::vector<std::string>{"Fetch over.", "Setting Fetcher IsLoaded to False",
                                        "Remote config loading error: canceled = False, faulted = True, timedOut = False",
                                        "details: offline", "Setting Fetcher IsLoaded to True"}));
    EXPECT_TRUE(fetcher_->IsLoaded());
    EXPECT_FALSE(wrapper_->applied);
    EXPECT_EQ(fetcher_->GetConfigOf("LEVELS_ORDER"), "built-in order");
    EXPECT_EQ(fetcher_->GetConfigOf("zeta"), "z");
    // Once loaded, WaitFor returns a completed task and does not wait for the five seconds.
    EXPECT_TRUE(fetcher_->WaitFor(Eng::Delay(5.0)).IsCompleted());
    EXPECT_TRUE(harness_.capture().Contains("Configs are already loaded, not waiting."));
}

TEST_F(ConfigFetcherTest, CanceledFetchIsReportedAsCanceled) {
    wrapper_->fetch.SetCanceled();
    fetcher_->StartFetching();
    EXPECT_TRUE(harness_.capture().Contains("Remote config loading error: canceled = True, faulted = False, timedOut = False"));
    EXPECT_FALSE(fetcher_->IsLoaded());  // no defaults: nothing to stand in
    // With nothing loaded, reading is a call at the wrong time and not a missing key, hence
    // InvalidOperationError.
    EXPECT_THROW(fetcher_->GetConfigOf("levels_order"), InvalidOperationError);
}

TEST_F(ConfigFetcherTest, FetchWithinTheDelayTakesInTheServerTexts) {
    fetcher_->SetDefault(kBuiltIn);
    fetcher_->StartFetching();
    // Defaults alone do not make the fetcher loaded. While the fetch is open, a read throws rather
    // than hand out a text the server may still replace.
    EXPECT_FALSE(fetcher_->IsLoaded());
    try {
        fetcher_->GetConfigOf("levels_order");
        // Reached only if the read did not throw. FAIL records the failure and returns from the
        // test.
        FAIL();
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(),
                     "You should not call this method until the end of the fetching process. Use WaitFor to wait for "
                     "it to finish.Providing you with default values here may lead to inconsistencies between default "
                     "and server-config values!");
    }
    Eng::Task<> wait = fetcher_->WaitFor(Eng::Delay(5.0));
    // Moves the virtual clock to about 2 s, well inside the delay of 5 s, so the wait must still
    // be open.
    ASSERT_TRUE(harness_.RunUntil([&] { return harness_.engine().clock().Now() >= 1.99; }));
    EXPECT_FALSE(wait.IsCompleted());
    // The checks below run without another frame: ending the fetch also takes in the texts and
    // completes the wait.
    wrapper_->fetch.SetResult();
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_TRUE(fetcher_->IsLoaded());
    EXPECT_EQ(fetcher_->GetConfigOf("levels_order"), "server order");  // keys compare lower-cased
    EXPECT_EQ(fetcher_->GetConfigOf("Server_Only"), "s");
    // Storage order: the replaced key keeps its place, new keys come last.
    const auto pairs = fetcher_->GetAllConfigPairs();
    // Three built-in keys and one new one make four, since "Levels_Order" replaced its built-in
    // text and was not added beside it.
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"levels_order", "server order"}));
    EXPECT_EQ(pairs[3].first, "server_only");

    harness_.RunFrames(400);  // the delay ends later without effect
    EXPECT_FALSE(harness_.capture().Contains("Configs fetching timeout reached."));
    EXPECT_FALSE(fetcher_->WasFetchingTimedOut());
}

TEST_F(ConfigFetcherTest, FetchPastTheDelayTimesOutAndIsNotTakenIn) {
    fetcher_->SetDefault(kBuiltIn);
    fetcher_->StartFetching();
    Eng::Task<> wait = fetcher_->WaitFor(Eng::Delay(5.0));
    // The fetch is left open, so the delay is the only thing that can complete this wait.
    ASSERT_TRUE(harness_.RunUntil([&] { return wait.IsCompleted(); }));
    const double timedOutAt = harness_.engine().clock().Now();
    // The clock moves in frames, so the timeout is noticed on a frame close to 5 s and not exactly
    // at it.
    EXPECT_NEAR(timedOutAt, 5.0, 0.05);
    const int warning = harness_.capture().IndexOf("Configs fetching timeout reached.");
    ASSERT_GE(warning, 0);
    EXPECT_EQ(harness_.capture().lines()[static_cast<std::size_t>(warning)].level, Eng::LogLevel::Warning);
    // After a timeout the fetcher does not count as loaded until the late fetch has ended, yet its
    // built-in texts can be read.
    EXPECT_FALSE(fetcher_->IsLoaded());
    EXPECT_TRUE(fetcher_->WasFetchingTimedOut());
    // After a timeout the built-in texts are readable.
    EXPECT_EQ(fetcher_->GetConfigOf("levels_order"), "built-in order");
    try {
        fetcher_->GetConfigOf("Missing");
        FAIL();
    } catch (const KeyNotFoundError& error) {
        // The message shows the key in lower case and lists the available keys sorted, whereas
        // GetAllConfigPairs gives them in storage order.
        EXPECT_STREQ(error.what(), "Config of missing wasn't found. Available configs are: alpha, levels_order, zeta");
    }

    ASSERT_TRUE(harness_.RunUntil([&] { return harness_.engine().clock().Now() >= 6.99; }));
    // A successful answer about two seconds too late. The log therefore shows timedOut as the only
    // true flag and no "details:" line, as there is no exception.
    wrapper_->fetch.SetResult();
    EXPECT_EQ(LinesFrom("Fetch over."),
              (std::vector<std::string>{"Fetch over.", "Setting Fetcher IsLoaded to False",
                                        "Remote config loading error: canceled = False, faulted = False, timedOut = True",
                                        "Setting Fetcher IsLoaded to True"}));
    // Taking in the late answer would change texts that callers may have read since the timeout.
    EXPECT_FALSE(wrapper_->applied);
    EXPECT_EQ(fetcher_->GetConfigOf("levels_order"), "built-in order");
    // The timeout does not make the fetch task fail; waiting for it ends successfully.
    EXPECT_TRUE(fetcher_->WaitFetching().IsCompletedSuccessfully());
}

TEST_F(ConfigFetcherTest, RefusesCallsOutOfOrder) {
    const std::string startedTwice =
        "One instance of ConfigFetcher should only be started once! Beware that a lot of other parts of code could "
        "be already using the values provided by the first run. Hence getting other values will lead to "
        "inconsistencies in config values.";
    // Runs one call and compares the whole message. FAIL returns from the lambda alone, so the
    // remaining calls are still checked after a failure.
    const auto expectText = [](auto call, const std::string& text) {
        try {
            call();
            FAIL() << "expected: " << text;
        } catch (const InvalidOperationError& error) {
            EXPECT_EQ(error.what(), text);
        }
    };
    // The three ways of waiting share one message before the start. Once started, both another
    // start and new defaults are refused.
    expectText([&] { fetcher_->WaitFor(Eng::CompletedTask()); }, "You should call StartFetching first");
    expectText([&] { fetcher_->Wait(); }, "You should call StartFetching first");
    expectText([&] { fetcher_->WaitFetching(); }, "You should call StartFetching first");
    fetcher_->StartFetching();
    expectText([&] { fetcher_->StartFetching(); }, startedTwice);
    expectText([&] { fetcher_->SetDefault({}); }, startedTwice);
    EXPECT_THROW(fetcher_->GetProvider(), NotImplementedError);
    // Ends the fetch begun above, so none is left open when the fixture is torn down.
    wrapper_->fetch.SetResult();
}

TEST_F(ConfigFetcherTest, MultiConfigJoinsTheStoredLevelTexts) {
    // The blank text of "LEVEL_2" is skipped, so [1] and [2,3] become [1,2,3], and the prefix
    // matches whatever its case. The server's "levels_order" stays out because it has an "s" where
    // the prefix has its underscore. A server key starting with "level_" would change the result.
    fetcher_->SetDefault({{"level_1", "[1]"}, {"LEVEL_2", " "}, {"level_3", "[2,3]"}});
    wrapper_->fetch.SetResult();
    fetcher_->StartFetching();
    EXPECT_EQ(fetcher_->GetMultiConfigOf("Level_"), "[1,2,3]");
}

TEST_F(ConfigFetcherTest, CompletionOnAnotherThreadIsSeenByTheWaiter) {
    fetcher_->SetDefault(kBuiltIn);
    fetcher_->StartFetching();
    // The thread holds its own shared pointer to the wrapper while it ends the fetch.
    std::thread service([wrapper = wrapper_] { wrapper->fetch.SetResult(); });
    // Blocks until the fetch has ended on the other thread and its texts are taken in, so the
    // checks below need no frames.
    fetcher_->Wait();
    // Destroying a thread that has not been joined would terminate the program.
    service.join();
    EXPECT_TRUE(fetcher_->IsLoaded());
    EXPECT_EQ(fetcher_->GetConfigOf("server_only"), "s");
}

TEST(ResourcesConfigWrapper, ReadsEveryConfigTextAndReplacesLineMarkers) {
    Eng::Testing::EngineHarness harness;
    Eng::Testing::TempDir root;
    std::filesystem::create_directories(root.path() / "Configs" / "more");
    Eng::Files::SafeWrite(root.path() / "Configs" / "a.json", "line<NEWLINE>next");
    Eng::Files::SafeWrite(root.path() / "Configs" / "more" / "b.txt", "[1]");
    Eng::Files::SafeWrite(root.path() / "Configs" / "picture.png", "not text");
    // The resource root is shared by the whole process and is put back on the last line. A failing
    // ASSERT in between would return early and leave later tests with the temporary folder.
    const auto previous = Eng::Resources::root();
    Eng::Resources::SetRoot(root.path());

    ResourcesConfigWrapper wrapper;
    EXPECT_TRUE(wrapper.FetchAsync().IsCompletedSuccessfully());
    EXPECT_TRUE(wrapper.ApplyFetched());
    // A key is the file name without folder and extension, so "more/b.txt" becomes "b". The
    // picture is not listed.
    EXPECT_EQ(wrapper.GetKeys(""), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(wrapper.GetValue("a", "")->StringValue(), "line\r\nnext");
    EXPECT_THROW(wrapper.GetValue("c", ""), KeyNotFoundError);

    // "a.json" and "a.txt" both give the key "a", and such a duplicate makes the whole fetch fail.
    Eng::Files::SafeWrite(root.path() / "Configs" / "a.txt", "again");
    EXPECT_TRUE(ResourcesConfigWrapper().FetchAsync().IsFaulted());
    Eng::Resources::SetRoot(previous);
}

// The remote source over the real client and a local server, on the virtual clock.
class RemoteSourceTest : public ::testing::Test {
protected:
    // The address of the running server has to be in the options before the client is built from
    // them.
    RemoteSourceTest() {
        Sdk::RemoteConfigOptions options;
        options.url = server_.Url();
        options.dataFolder = harness_.dataDir();
        wrapper_ = std::make_shared<FirebaseRemoteConfigWrapper>(std::make_shared<Sdk::RemoteConfig>(options));
        fetcher_->SetServiceWrapper(wrapper_);
        fetcher_->SetDefault(kBuiltIn);
        server_.SetResponse(200, R"({"entries":{"levels_order":"remote<NEWLINE>order","remote_only":"r"}})");
    }

    // Declared first and so destroyed last: the server is still there while the fetcher and its
    // client are torn down.
    Testing::LocalHttpServer server_;
    Eng::Testing::EngineHarness harness_;
    std::shared_ptr<FirebaseRemoteConfigWrapper> wrapper_;
    std::shared_ptr<ConfigFetcher> fetcher_ = std::make_shared<ConfigFetcher>();
};

TEST_F(RemoteSourceTest, AnswerWithinFiveSecondsIsTakenIn) {
    server_.Hold();
    fetcher_->StartFetching();
    // The request travels in real time while the delay runs on the virtual clock. Waiting for its
    // arrival makes sure the server holds it before the clock is moved.
    ASSERT_TRUE(server_.WaitForRequests(1));
    Eng::Task<> wait = fetcher_->WaitFor(Eng::Delay(5.0));
    ASSERT_TRUE(harness_.RunUntil([&] { return harness_.engine().clock().Now() >= 2.99; }));
    server_.Release();
    // The answer needs real time to come back. The virtual clock stands near 3 s meanwhile, so the
    // fetch completes the wait and not the delay.
    fetcher_->Wait();
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_TRUE(fetcher_->IsLoaded());
    EXPECT_EQ(fetcher_->GetConfigOf("levels_order"), "remote\r\norder");
    EXPECT_EQ(fetcher_->GetConfigOf("remote_only"), "r");
    EXPECT_TRUE(harness_.capture().Contains("FBRC FetchAsync called"));
    EXPECT_TRUE(harness_.capture().Contains("FBRC ApplyFetched called"));
    EXPECT_TRUE(harness_.capture().Contains("<color=yellow>Keys from FBRC</color>: levels_order, remote_only"));
}

TEST_F(RemoteSourceTest, AnswerAfterSevenSecondsIsLoggedAsTimedOut) {
    server_.Hold();
    fetcher_->StartFetching();
    ASSERT_TRUE(server_.WaitForRequests(1));
    Eng::Task<> wait = fetcher_->WaitFor(Eng::Delay(5.0));
    ASSERT_TRUE(harness_.RunUntil([&] { return wait.IsCompleted(); }));
    EXPECT_TRUE(harness_.capture().Contains("Configs fetching timeout reached."));
    EXPECT_EQ(fetcher_->GetConfigOf("levels_order"), "built-in order");
    ASSERT_TRUE(harness_.RunUntil([&] { return harness_.engine().clock().Now() >= 6.99; }));
    // The timeout ends the waiting but not the request, so the end of the fetch is logged only
    // after the server lets go.
    EXPECT_FALSE(harness_.capture().Contains("Fetch over."));
    server_.Release();
    // Wait follows the fetch itself, even though the timeout has already passed.
    fetcher_->Wait();
    const int over = harness_.capture().IndexOf("Fetch over.");
    ASSERT_GE(over, 0);
    const int loadedFalse = harness_.capture().IndexOf("Setting Fetcher IsLoaded to False", over);
    const int error = harness_.capture().IndexOf(
        "Remote config loading error: canceled = False, faulted = False, timedOut = True", over);
    const int loadedTrue = harness_.capture().IndexOf("Setting Fetcher IsLoaded to True", over);
    // These comparisons also catch a missing line, because its negative index would be smaller
    // than the one before it.
    EXPECT_LT(over, loadedFalse);
    EXPECT_LT(loadedFalse, error);
    EXPECT_LT(error, loadedTrue);
    EXPECT_FALSE(harness_.capture().Contains("FBRC ApplyFetched called"));
    EXPECT_EQ(fetcher_->GetConfigOf("levels_order"), "built-in order");
}

TEST_F(RemoteSourceTest, FailingServerLogsTheServiceErrorCode) {
    server_.SetResponse(503, "{}");
    fetcher_->StartFetching();
    fetcher_->Wait();
    // An HTTP error status makes the fetch fault, and the service's error code and the exception
    // text are logged as well. The fetcher still ends up loaded, with its built-in texts.
    EXPECT_TRUE(harness_.capture().Contains("Remote config loading error: canceled = False, faulted = True, timedOut = False"));
    EXPECT_TRUE(harness_.capture().Contains("Firebase remote configs error code HttpStatus. See next error for exception details."));
    EXPECT_TRUE(harness_.capture().Contains("answered with HTTP status 503"));
    EXPECT_TRUE(fetcher_->IsLoaded());
    EXPECT_EQ(fetcher_->GetConfigOf("levels_order"), "built-in order");
}

TEST(FirebaseRemoteConfigWrapper, WithoutAServiceTheFetchEndsAtOnceWithNothing) {
    Eng::Testing::EngineHarness harness;
    // The override is static and is read while the wrapper is built. It is reset right after that,
    // so later tests do not inherit it.
    Sdk::RemoteConfig::SetUrlOverride("");
    FirebaseRemoteConfigWrapper wrapper;
    Sdk::RemoteConfig::SetUrlOverride(std::nullopt);
    EXPECT_EQ(wrapper.RemoteConfigHandle(), nullptr);
    // A build without a URL is a deliberate state: one warning, no error report.
    ASSERT_EQ(harness.capture().Count("No remote config URL is configured"), 1u);
    const int line = harness.capture().IndexOf("No remote config URL is configured");
    EXPECT_EQ(harness.capture().lines()[static_cast<std::size_t>(line)].level, Eng::LogLevel::Warning);
    EXPECT_TRUE(harness.capture().Contains("--remote-config-url"));
    // Without a client the wrapper can still be used: the fetch completes at once, nothing is
    // applied and no keys are listed.
    EXPECT_TRUE(wrapper.FetchAsync().IsCompletedSuccessfully());
    EXPECT_FALSE(wrapper.ApplyFetched());
    EXPECT_TRUE(wrapper.GetKeys("").empty());
}

}  // namespace
}  // namespace Vorn::Configs
