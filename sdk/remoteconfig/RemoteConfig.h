// The remote configuration service's client: fetches key/text entries over HTTP(S), keeps the
// fetched and the activated values in the data folder, and answers from the activated ones.
#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "sdk/remoteconfig/HttpGet.h"
#include "sdk/remoteconfig/RemoteConfigError.h"

namespace Sdk {

// What the service answers in place of a request: the entries of a document a designer or a
// recorded session supplies, or a failure. Such an answer needs no network and is never kept
// in the data folder, so it leaves the player's kept values alone.
struct RemoteConfigAnswer {
    std::vector<std::pair<std::string, std::string>> entries;
    // Not empty: every fetch fails with this text (as a network error).
    std::string failure;
    // What the answer stands for, as the log shows it ("document variant.json").
    std::string source;

    bool operator==(const RemoteConfigAnswer&) const = default;
};

struct RemoteConfigOptions {
    // The document to fetch: {"entries": {"key": "text", ...}}.
    std::string url;
    // Set: every fetch gets this answer at once, on the calling thread; `url` is not asked.
    std::optional<RemoteConfigAnswer> answer;
    // Where the fetched and activated values are kept ("remote_config.json").
    std::filesystem::path dataFolder;
    // Every fetch goes to the network, whatever the cache expiration.
    bool developerMode = false;
    HttpGetOptions http;
    // UTC now; read on the thread that calls FetchAsync. Empty: the system clock.
    std::function<std::chrono::system_clock::time_point()> clock;
};

// One value as text. A key without a value reads as the empty text.
class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(std::string text) : text_(std::move(text)) {}
    const std::string& StringValue() const { return text_; }

private:
    std::string text_;
};

// Thread-safe. Fetches run on threads of their own; the destructor aborts and joins them.
class RemoteConfig {
public:
    using Clock = std::chrono::system_clock;
    using Entries = std::vector<std::pair<std::string, std::string>>;
    using FetchCallback = std::function<void(std::exception_ptr error)>;

    static constexpr const char* StoreFileName = "remote_config.json";
    static constexpr const char* UrlVariable = "MOBRUSH_REMOTE_CONFIG_URL";
    static constexpr const char* DevModeVariable = "MOBRUSH_REMOTE_CONFIG_DEV_MODE";
    // The settings resource whose "remote_config"."url" names the service.
    static constexpr const char* SettingsResource = "Settings/google-services";

    // The command line's URL; it wins over the variable and the settings resource. nullopt
    // clears it.
    static void SetUrlOverride(std::optional<std::string> url);
    // An answer that stands in for the service (it wins over every URL); nullopt clears it.
    static void SetAnswerOverride(std::optional<RemoteConfigAnswer> answer);
    // The answer override in effect, if any.
    static std::optional<RemoteConfigAnswer> AnswerOverride();
    // The URL in effect: the override, else MOBRUSH_REMOTE_CONFIG_URL, else the settings
    // resource; nullopt when none of them names one (an empty text names none).
    static std::optional<std::string> ConfiguredUrl();
    // The instance for the answer override, else for the configured URL, over the running
    // engine's data folder and clock; made anew when the answer, the URL, the folder or the
    // developer mode changed, or when an engine's shutdown aborted the previous one. Throws
    // RemoteConfigError (NotConfigured) when there is neither.
    static std::shared_ptr<RemoteConfig> DefaultInstance();

    explicit RemoteConfig(RemoteConfigOptions options);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Fetches the entries. With an answer in the options, `done` is called at once on the
    // calling thread with that answer's outcome. When the kept fetched values came from the same URL less than
    // `cacheExpiration` ago (and developer mode is off), `done(nullptr)` is called at once on
    // the calling thread without a request. Otherwise the request runs on a thread of its own
    // and `done` is called there, with the RemoteConfigError on failure; a failure leaves the
    // kept values as they were.
    void FetchAsync(std::chrono::seconds cacheExpiration, FetchCallback done);
    // Aborts the fetches under way and waits for them (their callbacks run, with a network
    // error, before this returns); fetches asked for later fail at once. The default instance
    // does this when the engine it was made under shuts down, so no fetch outlives the run.
    void AbortFetches();
    // Makes the fetched values the active ones and keeps them; true when there were fetched
    // values not activated yet, false when nothing changed.
    std::future<bool> ActivateAsync();

    // Keys of the active values that start with `prefix`, in the order the server sent them.
    std::vector<std::string> GetKeysByPrefix(const std::string& prefix) const;
    ConfigValue GetValue(const std::string& key) const;
    // When the kept fetched values were fetched, if there are any.
    std::optional<Clock::time_point> LastFetchTime() const;

    const RemoteConfigOptions& Options() const { return options_; }

    // Why `bytes` are not a readable store of kept values, or nullopt when they are. A store
    // that is not JSON, nests too deeply, or holds a value of the wrong kind or out of range
    // (a fetch time beyond what the clock holds) is damaged: its backup is read instead when
    // that is sound, else the kept values are dropped.
    static std::optional<std::string> FindStoreProblem(std::string_view bytes);

private:
    struct Snapshot {
        // Redacted as in the log (RedactUrl): credentials and keys never reach the disk.
        // NOTE: so two URLs that differ only there count as the same source of values.
        std::string url;
        Clock::time_point time;
        Entries entries;
    };
    struct Store {
        std::optional<Snapshot> fetched;
        std::optional<Snapshot> active;
    };
    // The kept values of the store file; throws when the bytes are no such store.
    static Store ParseStore(std::string_view bytes);
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    void RunFetch(Clock::time_point startedAt, FetchCallback done);
    void Load();
    // Writes the kept values; the caller holds mutex_.
    void StoreLocked() const;
    void ReapFinishedWorkers();

    RemoteConfigOptions options_;
    std::filesystem::path storeFile_;
    mutable std::mutex mutex_;
    std::optional<Snapshot> fetched_;
    std::optional<Snapshot> active_;
    std::atomic<bool> abort_{false};
    std::mutex workersMutex_;
    std::vector<Worker> workers_;
};

// Reads a fetched document: a JSON object whose "entries" member is an object of texts.
// Throws RemoteConfigError (MalformedBody) otherwise.
RemoteConfig::Entries ParseRemoteConfigDocument(const std::string& body);
// The document form of entries, as ParseRemoteConfigDocument reads it.
std::string RemoteConfigDocumentText(const RemoteConfig::Entries& entries);

}  // namespace Sdk
