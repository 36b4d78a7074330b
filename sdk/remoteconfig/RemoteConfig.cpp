// The remote configuration service's client: fetches key/text entries over HTTP(S), keeps the
// fetched and the activated values in the data folder, and answers from the activated ones.
#include "sdk/remoteconfig/RemoteConfig.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Sdk {

using Json = nlohmann::ordered_json;

// Keeps two snapshots of key/text entries: fetched_, the latest download, and active_, which
// GetValue and GetKeysByPrefix read. FetchAsync fills fetched_, either at once from an override
// answer or on a worker thread through HttpGet and ParseRemoteConfigDocument, and ActivateAsync
// copies it to active_. Load restores both from the store file at construction and StoreLocked
// writes both back, except when an override answer is in use. mutex_ guards the snapshots,
// workersMutex_ the thread list, and DefaultMutex the overrides and the shared instance.
// AbortFetches raises abort_ and then waits for the workers.
const char* ToString(RemoteConfigErrorCode code) {
    switch (code) {
        case RemoteConfigErrorCode::NotConfigured: return "NotConfigured";
        case RemoteConfigErrorCode::Network: return "Network";
        case RemoteConfigErrorCode::HttpStatus: return "HttpStatus";
        case RemoteConfigErrorCode::MalformedBody: return "MalformedBody";
        case RemoteConfigErrorCode::Storage: return "Storage";
    }
    return "Unknown";
}

namespace {

// Guards the three slots below, which belong to the whole process; hold it whenever one of them is
// read or written. As function statics they are created on first use, whatever the order of static
// initialization.
std::mutex& DefaultMutex() {
    static std::mutex mutex;
    return mutex;
}
std::optional<std::string>& UrlOverride() {
    static std::optional<std::string> url;
    return url;
}
std::optional<RemoteConfigAnswer>& AnswerSlot() {
    static std::optional<RemoteConfigAnswer> answer;
    return answer;
}
std::shared_ptr<RemoteConfig>& DefaultSlot() {
    static std::shared_ptr<RemoteConfig> instance;
    return instance;
}

std::optional<std::string> NonEmpty(const char* text) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    return std::string(text);
}

bool DevModeFromEnvironment() {
    const char* value = std::getenv(RemoteConfig::DevModeVariable);
    // Only the exact text "1" turns developer mode on; "true" or "yes" leaves it off.
    return value != nullptr && std::string(value) == "1";
}

// A missing or wrongly typed step on the way to remote_config.url counts as no URL. Exceptions are
// logged and end the same way, so the caller sees one outcome: not configured.
std::optional<std::string> UrlFromSettings() {
    try {
        auto settings = Eng::Resources::LoadJson(RemoteConfig::SettingsResource);
        if (!settings || !settings->is_object()) return std::nullopt;
        auto section = settings->find("remote_config");
        if (section == settings->end() || !section->is_object()) return std::nullopt;
        auto url = section->find("url");
        if (url == section->end() || !url->is_string()) return std::nullopt;
        return NonEmpty(url->get_ref<const std::string&>().c_str());
    } catch (const std::exception& error) {
        Eng::Log::Error(std::string("Remote config settings could not be read: ") + error.what());
        return std::nullopt;
    }
}

std::int64_t ToMillis(RemoteConfig::Clock::time_point time) {
    // Fractions of a millisecond are cut off. Both snapshots are written through here, so times
    // that were equal before storing are still equal after loading, which ActivateAsync's
    // comparison relies on.
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// A kept "time": whole milliseconds within what the clock's time points hold; anything else
// is a damaged document.
RemoteConfig::Clock::time_point ReadTime(const Json& value) {
    using Duration = RemoteConfig::Clock::duration;
    // The largest count of milliseconds that converts without overflow. With a 64-bit nanosecond
    // clock it is 9223372036854775807 / 1000000 = 9223372036854.
    constexpr std::int64_t limit =
        std::numeric_limits<Duration::rep>::max() /
        std::chrono::duration_cast<Duration>(std::chrono::milliseconds(1)).count();
    // The library's is_number_integer is also true for unsigned numbers, and the parser stores
    // non-negative ones as unsigned. This branch therefore takes the negative times of a parsed
    // file and the next one the rest, comparing before the cast so that a huge value cannot wrap
    // to a negative one.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const std::int64_t millis = value.get<std::int64_t>();
        if (millis >= -limit && millis <= limit) {
            return RemoteConfig::Clock::time_point(std::chrono::duration_cast<Duration>(std::chrono::milliseconds(millis)));
        }
    } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(limit)) {
        return RemoteConfig::Clock::time_point(std::chrono::duration_cast<Duration>(
            std::chrono::milliseconds(static_cast<std::int64_t>(value.get<std::uint64_t>()))));
    }
    throw std::runtime_error("a kept fetch time is " + Eng::JsonExcerpt(value));
}

Json EntriesToJson(const RemoteConfig::Entries& entries) {
    Json json = Json::object();
    // ordered_json keeps insertion order, so entries are written in the order they came. A
    // repeated key keeps its first place and takes the last text.
    for (const auto& [key, text] : entries) json[key] = text;
    return json;
}

RemoteConfig::Entries EntriesFromJson(const Json& json) {
    RemoteConfig::Entries entries;
    for (auto it = json.begin(); it != json.end(); ++it) {
        // One entry that is not a text rejects the whole document, so no half-read set of entries
        // gets out.
        if (!it.value().is_string()) {
            throw RemoteConfigError(RemoteConfigErrorCode::MalformedBody,
                                    "Remote config entry \"" + Eng::Excerpt(it.key()) + "\" is not a text");
        }
        entries.emplace_back(it.key(), it.value().get<std::string>());
    }
    return entries;
}

}  // namespace

RemoteConfig::Entries ParseRemoteConfigDocument(const std::string& body) {
    Json document;
    try {
        document = Eng::ParseJsonText<Json>(body);
    } catch (const Json::exception& error) {
        throw RemoteConfigError(RemoteConfigErrorCode::MalformedBody,
                                std::string("Remote config answer is not JSON: ") + error.what());
    }
    if (!document.is_object()) {
        throw RemoteConfigError(RemoteConfigErrorCode::MalformedBody,
                                "Remote config answer is not a JSON object");
    }
    // Other members beside "entries" are ignored. An empty object is valid and gives an empty
    // list, while a missing one is an error.
    auto entries = document.find("entries");
    if (entries == document.end() || !entries->is_object()) {
        throw RemoteConfigError(RemoteConfigErrorCode::MalformedBody,
                                "Remote config answer has no \"entries\" object");
    }
    return EntriesFromJson(*entries);
}

std::string RemoteConfigDocumentText(const RemoteConfig::Entries& entries) {
    Json document = Json::object();
    document["entries"] = EntriesToJson(entries);
    // The strict handler throws on text that is not valid UTF-8, unlike StoreLocked, which
    // replaces the bad bytes.
    return document.dump(2, ' ', false, Json::error_handler_t::strict);
}

void RemoteConfig::SetAnswerOverride(std::optional<RemoteConfigAnswer> answer) {
    std::lock_guard lock(DefaultMutex());
    AnswerSlot() = std::move(answer);
}

std::optional<RemoteConfigAnswer> RemoteConfig::AnswerOverride() {
    std::lock_guard lock(DefaultMutex());
    return AnswerSlot();
}

// An instance that already exists keeps its options; the new URL takes effect at the next
// DefaultInstance call, which compares them.
void RemoteConfig::SetUrlOverride(std::optional<std::string> url) {
    std::lock_guard lock(DefaultMutex());
    UrlOverride() = std::move(url);
}

std::optional<std::string> RemoteConfig::ConfiguredUrl() {
    {
        std::lock_guard lock(DefaultMutex());
        // An override that is set but empty means no URL at all: the environment and the settings
        // are not asked.
        if (UrlOverride()) return NonEmpty(UrlOverride()->c_str());
    }
    if (auto fromEnvironment = NonEmpty(std::getenv(UrlVariable))) return fromEnvironment;
    return UrlFromSettings();
}

std::shared_ptr<RemoteConfig> RemoteConfig::DefaultInstance() {
    std::optional<RemoteConfigAnswer> answer = AnswerOverride();
    // An override answer gets a made-up URL naming its source, so snapshots taken from it can be
    // told from fetched ones and no real URL has to be configured.
    std::optional<std::string> url = answer ? std::optional<std::string>("answer:" + answer->source) : ConfiguredUrl();
    if (!url) {
        throw RemoteConfigError(RemoteConfigErrorCode::NotConfigured,
                                "No remote config URL is configured (settings \"google-services\", " +
                                    std::string(UrlVariable) + " or --remote-config-url)");
    }
    RemoteConfigOptions options;
    options.url = *url;
    options.answer = std::move(answer);
    options.dataFolder = Eng::Application::PersistentDataPath();
    options.developerMode = DevModeFromEnvironment();
    // The engine is looked up on each reading because the instance can outlive it; without an
    // engine the system clock is used.
    options.clock = [] {
        Eng::Engine* engine = Eng::Engine::TryCurrent();
        return engine != nullptr ? engine->clock().UtcNow() : Clock::now();
    };

    // Taken only now because AnswerOverride and ConfiguredUrl lock the same mutex, and a
    // std::mutex cannot be locked twice by one thread.
    std::lock_guard lock(DefaultMutex());
    std::shared_ptr<RemoteConfig>& slot = DefaultSlot();
    // Any changed option calls for a new instance. So does abort_, which stays set once raised and
    // would make each later transfer on the old instance fail.
    if (slot == nullptr || slot->options_.url != options.url || slot->options_.answer != options.answer ||
        slot->options_.dataFolder != options.dataFolder ||
        slot->options_.developerMode != options.developerMode || slot->abort_) {
        slot = std::make_shared<RemoteConfig>(std::move(options));
        // A fetch still under way when the run ends would call back into a program that is
        // being torn down: the engine's shutdown stops and waits for it first.
        if (Eng::Engine* engine = Eng::Engine::TryCurrent()) {
            // The weak pointer keeps the engine from holding an instance that was replaced; if it
            // is gone by shutdown, there is nothing to stop.
            engine->AddShutdownAction([weak = std::weak_ptr<RemoteConfig>(slot)] {
                if (auto config = weak.lock()) config->AbortFetches();
            });
        }
    }
    return slot;
}

// storeFile_ is built from options_ after the argument was moved there, so options_ has to be
// declared before storeFile_ in the class.
RemoteConfig::RemoteConfig(RemoteConfigOptions options)
    : options_(std::move(options)), storeFile_(options_.dataFolder / StoreFileName) {
    if (!options_.clock) options_.clock = [] { return Clock::now(); };
    // With an override answer the store file is neither read here nor written later, so the
    // instance starts without values and leaves the kept ones alone.
    if (!options_.answer) Load();
}

RemoteConfig::~RemoteConfig() { AbortFetches(); }

void RemoteConfig::AbortFetches() {
    // Raised before any wait: OnProgress sees it and ends the running transfers, so the joins
    // below need not last until the timeouts.
    abort_ = true;
    std::vector<Worker> workers;
    {
        std::lock_guard lock(workersMutex_);
        // The list is taken out under the lock and joined without it, so a callback that is still
        // running can lock workersMutex_ while this thread waits for it.
        workers.swap(workers_);
    }
    for (Worker& worker : workers) {
        if (!worker.thread.joinable()) continue;
        // NOTE: the last owner may let go from inside a fetch's own callback; that thread
        // cannot wait for itself, and it touches nothing of this object after the callback.
        if (worker.thread.get_id() == std::this_thread::get_id()) {
            worker.thread.detach();
        } else {
            worker.thread.join();
        }
    }
}

RemoteConfig::Store RemoteConfig::ParseStore(std::string_view bytes) {
    const Json json = Eng::ParseJsonText<Json>(bytes);
    if (!json.is_object()) throw std::runtime_error("the kept values are not a JSON object");
    auto readSnapshot = [&json](const char* name) -> std::optional<Snapshot> {
        auto it = json.find(name);
        // StoreLocked writes a snapshot that does not exist as null, which comes back as no
        // snapshot. One that is an object must have "entries", or at() throws and the whole store
        // counts as damaged.
        if (it == json.end() || !it->is_object()) return std::nullopt;
        Snapshot snapshot;
        snapshot.url = it->value("url", std::string());
        snapshot.time = it->contains("time") ? ReadTime(it->at("time")) : Clock::time_point();
        snapshot.entries = EntriesFromJson(it->at("entries"));
        return snapshot;
    };
    return Store{readSnapshot("fetched"), readSnapshot("active")};
}

// Does the same parse as Load and drops the result, so content that passes this check is content
// Load can take in. It serves for reading and for writing.
std::optional<std::string> RemoteConfig::FindStoreProblem(std::string_view bytes) {
    try {
        ParseStore(bytes);
        return std::nullopt;
    } catch (const std::exception& error) {
        return Eng::DescribeException(error);
    }
}

void RemoteConfig::Load() {
    std::optional<Eng::Files::ReadResult> kept;
    try {
        kept = Eng::Files::ReadWithBackup(storeFile_, FindStoreProblem);
    } catch (const std::exception& error) {
        Eng::Log::Error(std::string("Kept remote config values could not be read: ") + error.what());
    }
    if (!kept) return;
    if (kept->fromBackup && !kept->problem.empty()) {
        Eng::Log::Warning("Kept remote config values in " + storeFile_.string() + " are damaged (" + kept->problem +
                          "); reading their backup");
    }
    try {
        // Parsed into a local first: if this throws, fetched_ and active_ are left as they were.
        Store store = ParseStore(kept->bytes);
        std::lock_guard lock(mutex_);
        fetched_ = std::move(store.fetched);
        active_ = std::move(store.active);
    } catch (const std::exception& error) {
        // The kept values are a cache of the server's: starting without them only costs a fetch.
        Eng::Log::Error("Kept remote config values in " + storeFile_.string() +
                        " are damaged and were dropped: " + error.what());
    }
}

// The caller must hold mutex_, as RunFetch and ActivateAsync do; locking it here again would
// deadlock.
void RemoteConfig::StoreLocked() const {
    if (options_.answer) return;  // an answer in place of the service is not the service's to keep
    auto writeSnapshot = [](const std::optional<Snapshot>& snapshot) -> Json {
        if (!snapshot) return nullptr;
        Json json = Json::object();
        json["url"] = snapshot->url;
        json["time"] = ToMillis(snapshot->time);
        json["entries"] = EntriesToJson(snapshot->entries);
        return json;
    };
    Json json = Json::object();
    json["fetched"] = writeSnapshot(fetched_);
    json["active"] = writeSnapshot(active_);
    try {
        // Invalid UTF-8 is replaced instead of throwing, so one odd text does not keep the other
        // values from being stored.
        Eng::Files::SafeWrite(storeFile_, json.dump(2, ' ', false, Json::error_handler_t::replace),
                              {.keepBackup = true, .check = FindStoreProblem});
    } catch (const std::exception& error) {
        throw RemoteConfigError(RemoteConfigErrorCode::Storage,
                                std::string("Remote config values could not be kept: ") + error.what());
    }
}

void RemoteConfig::ReapFinishedWorkers() {
    std::lock_guard lock(workersMutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
        // The flag is the last thing a worker sets, so this join hardly waits. Without the sweep,
        // ended threads would pile up in the list until AbortFetches.
        if (it->finished->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, FetchCallback done) {
    // Read once at the start: the same moment decides whether the cache is fresh and becomes the
    // time of the new snapshot.
    const Clock::time_point now = options_.clock();
    if (options_.answer) {
        // At once, on this thread: the run goes on exactly as it would with the answer in hand.
        std::exception_ptr failure;
        if (!options_.answer->failure.empty()) {
            failure = std::make_exception_ptr(
                RemoteConfigError(RemoteConfigErrorCode::Network, options_.answer->failure));
        } else {
            std::lock_guard lock(mutex_);
            fetched_ = Snapshot{options_.url, now, options_.answer->entries};
        }
        // mutex_ is already released here, so the callback may activate or read values on this
        // same instance.
        if (done) done(failure);
        return;
    }
    if (!options_.developerMode) {
        bool fresh = false;
        {
            std::lock_guard lock(mutex_);
            // Snapshots carry the redacted URL, so the configured one is redacted before
            // comparing. A time after now, left by a clock that was set back, does not count as
            // fresh. With an expiration of 3600 s, values 3599 s old are reused and values 3600 s
            // old are fetched again.
            fresh = fetched_ && fetched_->url == RedactUrl(options_.url) && fetched_->time <= now &&
                    now - fetched_->time < cacheExpiration;
        }
        if (fresh) {
            if (done) done(nullptr);
            return;
        }
    }
    ReapFinishedWorkers();
    // Shared by the worker and its list entry, so the flag lives as long as either of them needs
    // it.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(workersMutex_);
    workers_.push_back(Worker{std::thread([this, now, done = std::move(done), finished]() mutable {
                                  RunFetch(now, std::move(done));
                                  // Touches only the shared flag and not this object, which the
                                  // callback may just have destroyed by dropping its last owner.
                                  finished->store(true);
                              }),
                              finished});
}

void RemoteConfig::RunFetch(Clock::time_point startedAt, FetchCallback done) {
    std::exception_ptr failure;
    try {
        HttpGetOptions http = options_.http;
        // Points at this object's member, so the object has to outlive the transfer; the
        // destructor sees to that through AbortFetches.
        http.abort = &abort_;
        HttpResponse response = HttpGet(options_.url, http);
        if (response.status != 200) {
            throw RemoteConfigError(RemoteConfigErrorCode::HttpStatus,
                                    "Remote config server " + RedactUrl(options_.url) +
                                        " answered with HTTP status " + std::to_string(response.status),
                                    response.status);
        }
        Entries entries = ParseRemoteConfigDocument(response.body);
        // Locked only after download and parsing, so readers are not held up by the network. The
        // lock ends with the try block, before the callback runs.
        std::lock_guard lock(mutex_);
        // The redacted URL is kept so that access keys in the query do not reach the store file.
        // The age counts from the start of the request, not its end.
        fetched_ = Snapshot{RedactUrl(options_.url), startedAt, std::move(entries)};
        StoreLocked();
    } catch (...) {
        // Whatever was thrown goes to the callback as a pointer; an exception leaving a thread's
        // function would end the program.
        failure = std::current_exception();
    }
    if (done) done(failure);
}

// The work is finished before this returns, so the future is ready at once. It holds true if the
// active values were replaced and false if there was nothing new, in which case nothing is written
// either.
std::future<bool> RemoteConfig::ActivateAsync() {
    std::promise<bool> promise;
    try {
        std::lock_guard lock(mutex_);
        bool changed = false;
        if (fetched_ && (!active_ || active_->time != fetched_->time || active_->url != fetched_->url ||
                         active_->entries != fetched_->entries)) {
            // Copied, not moved: the freshness test and LastFetchTime still need fetched_.
            active_ = fetched_;
            StoreLocked();
            changed = true;
        }
        promise.set_value(changed);
    } catch (...) {
        // A failed write reaches the caller as an exception from the future's get().
        promise.set_exception(std::current_exception());
    }
    return promise.get_future();
}

std::vector<std::string> RemoteConfig::GetKeysByPrefix(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    if (!active_) return keys;
    for (const auto& [key, text] : active_->entries) {
        // compare looks at no more than the prefix's length, so "ad_" matches "ad_banner" but not
        // the shorter "ad". An empty prefix matches all keys, and the result keeps the entries'
        // order.
        if (key.compare(0, prefix.size(), prefix) == 0) keys.push_back(key);
    }
    return keys;
}

ConfigValue RemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (active_) {
        // A linear search in which the first match wins. An unknown key, or no activated values
        // yet, gives a default ConfigValue instead of an error.
        for (const auto& [name, text] : active_->entries) {
            if (name == key) return ConfigValue(text);
        }
    }
    return ConfigValue();
}

std::optional<RemoteConfig::Clock::time_point> RemoteConfig::LastFetchTime() const {
    std::lock_guard lock(mutex_);
    if (!fetched_) return std::nullopt;
    // Taken from fetched_, so it also covers values that are not yet activated and those restored
    // from the store file.
    return fetched_->time;
}

}  // namespace Sdk
