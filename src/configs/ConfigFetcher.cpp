// Fetches one source's texts once per run and serves them by lower-case key.
#include "src/configs/ConfigFetcher.h"

#include <algorithm>
#include <cctype>
#include <future>

#include "engine/async/TaskCombinators.h"
#include "engine/core/Log.h"
#include "src/configs/ConfigErrors.h"
#include "src/configs/MultiConfig.h"

namespace Vorn::Configs {

namespace {

// Runs one source's fetch, copies its texts into an insertion-ordered list with an index by
// lower-case key, and answers lookups from that list. The order of calls is SetDefault if wanted,
// StartFetching, one of the waits, then reads. When the fetch ends OnFetchOver runs, and when a
// delay given to WaitFor ends OnTimeout runs; both take mutex_, so whichever gets there first
// settles whether server texts are taken in. The flags they leave behind decide whether
// GetConfigOf and GetMultiConfigOf answer or throw.
const char* const kStartedTwice =
    "One instance of ConfigFetcher should only be started once! Beware that a lot of other parts of "
    "code could be already using the values provided by the first run. Hence getting other values "
    "will lead to inconsistencies in config values.";
const char* const kNotStarted = "You should call StartFetching first";
const char* const kNotOver =
    "You should not call this method until the end of the fetching process. Use WaitFor to wait for "
    "it to finish.Providing you with default values here may lead to inconsistencies between default "
    "and server-config values!";

const char* Flag(bool value) { return value ? "True" : "False"; }

// Ends on the thread that ends the first of the two; its awaiters resume on their own context.
Eng::Task<> FirstOf(Eng::Task<> a, Eng::Task<> b) { co_await Eng::WhenAny(a, b).ConfigureAwait(false); }

}  // namespace

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// and a non-ASCII byte in a plain char can be negative.
std::string LowerKey(std::string key) {
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

void ConfigFetcher::SetIsLoaded(bool value) {
    isLoaded_.store(value);
    Eng::Log::Info(std::string("Setting Fetcher IsLoaded to ") + Flag(value));
}

// The caller holds mutex_ and passes a key already in lower case. A known key keeps its slot: with
// defaults a and b in slots 0 and 1, a server text for b overwrites slot 1 and a new key c gets
// slot 2. index_ stores these positions, so configs_ must not be sorted or erased from.
void ConfigFetcher::Store(std::string key, std::string text) {
    if (auto it = index_.find(key); it != index_.end()) {
        configs_[it->second].second = std::move(text);
        return;
    }
    // Runs before the append, while size() is still the new entry's position and `key` has not
    // been moved from.
    index_.emplace(key, configs_.size());
    configs_.emplace_back(std::move(key), std::move(text));
}

void ConfigFetcher::StartFetching() {
    if (wasStarted_.load()) throw InvalidOperationError(kStartedTwice);
    // Checked before wasStarted_ is set, so a start refused here can be repeated once a wrapper is
    // there.
    if (serviceWrapper_ == nullptr) throw NullReferenceError("ConfigFetcher has no service wrapper");
    Eng::Task<> fetch;
    try {
        fetch = serviceWrapper_->FetchAsync();
        if (!fetch.IsValid()) fetch = Eng::CompletedTask();
    } catch (...) {
        // A throw from FetchAsync itself becomes a faulted task, so it reaches OnFetchOver by the
        // same path as a failure during the fetch.
        fetch = Eng::Task<>::FromException(std::current_exception());
    }
    // Set before FollowFetch, so code that runs inside that call already sees the fetcher as
    // started.
    wasStarted_.store(true);
    fetchingTask_ = FollowFetch(shared_from_this(), std::move(fetch));
}

// NOTE: `self` keeps the fetcher alive until the fetch is over, whoever else lets it go.
// The completion steps stay on the thread that ends the awaited task (ConfigureAwait(false)):
// taking the values in blocks that thread during activation, never the main thread.
Eng::Task<> ConfigFetcher::FollowFetch(std::shared_ptr<ConfigFetcher> self, Eng::Task<> fetch) {
    co_await fetch.Completion().ConfigureAwait(false);
    self->OnFetchOver(fetch);
}

// How the delay ended is not looked at; its end alone counts as the timeout.
Eng::Task<> ConfigFetcher::FollowDelay(std::shared_ptr<ConfigFetcher> self, Eng::Task<> delay) {
    co_await delay.Completion().ConfigureAwait(false);
    self->OnTimeout();
}

void ConfigFetcher::OnFetchOver(const Eng::Task<>& task) {
    Eng::Log::Info("Fetch over.");
    const bool canceled = task.IsCanceled();
    const bool faulted = task.IsFaulted();
    const std::exception_ptr error = task.Exception();

    // Held to the end of the method, so the timeout flag cannot change between the check and the
    // storing. The wrapper is called under this lock, and std::mutex is not recursive, so the
    // wrapper must not call back into methods here that lock.
    std::lock_guard lock(mutex_);
    const bool timedOut = wasFetchingTimedOut_.load();
    const bool loaded = !canceled && !faulted && !timedOut;
    // The flag goes up before the texts are stored. A reader that passes ThrowIfNotReadable in
    // between still waits on mutex_ until this step is done.
    SetIsLoaded(loaded);
    if (loaded) {
        // A failure while taking the values in leaves the texts as they were; the fetch is
        // over all the same.
        try {
            serviceWrapper_->ApplyFetched();
            for (const std::string& key : serviceWrapper_->GetKeys("")) {
                // Source keys that differ only in case, such as Shop and shop, share one slot, and
                // the later one wins.
                Store(LowerKey(key), serviceWrapper_->GetValue(key, "")->StringValue());
            }
        } catch (const std::exception& failure) {
            Eng::Log::Exception(failure);
        }
    } else {
        Eng::Log::Error(std::string("Remote config loading error: canceled = ") + Flag(canceled) +
                        ", faulted = " + Flag(faulted) + ", timedOut = " + Flag(timedOut));
        // A fetch that succeeded after the timeout also lands in this branch and has no exception
        // to report.
        if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                serviceWrapper_->LogExceptionDetails(failure);
            } catch (...) {
                Eng::Log::Error("Remote config loading failed with an unknown error");
            }
        }
    }
    // Defaults make the store readable whatever the outcome: after a faulted fetch the flag goes
    // to false above and to true here, and lookups serve the default texts.
    if (wasProvidedWithDefaultValues_.load()) SetIsLoaded(true);
}

void ConfigFetcher::OnTimeout() {
    std::lock_guard lock(mutex_);
    // A delay that ends after a successful load changes nothing. The lock keeps this check and the
    // flag below in one piece against OnFetchOver.
    if (!isLoaded_.load()) {
        Eng::Log::Warning("Configs fetching timeout reached.");
        // From here on reads are let through with whatever texts are stored, and a fetch ending
        // later is not taken in.
        wasFetchingTimedOut_.store(true);
    }
}

// Refused after the start because Store overwrites, so a late default could replace a server text.
// Defaults alone do not open the store for reading; that waits for the end of the fetch or a
// timeout.
void ConfigFetcher::SetDefault(const std::vector<std::pair<std::string, std::string>>& keyValuePairs) {
    if (wasStarted_.load()) throw InvalidOperationError(kStartedTwice);
    wasProvidedWithDefaultValues_.store(true);
    std::lock_guard lock(mutex_);
    for (const auto& [key, text] : keyValuePairs) Store(LowerKey(key), text);
}

Eng::Task<> ConfigFetcher::WaitFor(Eng::Task<> delayTask) {
    if (!wasStarted_.load()) throw InvalidOperationError(kNotStarted);
    if (isLoaded_.load()) {
        Eng::Log::Info("Configs are already loaded, not waiting.");
        return Eng::CompletedTask();
    }
    Eng::Task<> timeout = FollowDelay(shared_from_this(), std::move(delayTask));
    // fetchingTask_ includes OnFetchOver, so when the fetch wins, its texts are already stored.
    // The delay step is not stopped and may still run later.
    return FirstOf(fetchingTask_, std::move(timeout));
}

void ConfigFetcher::Wait() {
    if (!wasStarted_.load()) throw InvalidOperationError(kNotStarted);
    if (fetchingTask_.IsCompleted()) return;
    // The promise and the task are handed to the coroutine below as parameters, not captures,
    // because parameters live in its frame while captures would belong to the local lambda object.
    std::promise<void> over;
    std::future<void> overFuture = over.get_future();
    // NOTE: resumed where the fetch ends, not on this thread's context: this thread is about
    // to block until then.
    auto signal = [](Eng::Task<> task, std::promise<void> done) -> Eng::Task<> {
        co_await task.Completion().ConfigureAwait(false);
        done.set_value();
    };
    signal(fetchingTask_, std::move(over));
    overFuture.wait();
}

Eng::Task<> ConfigFetcher::WaitFetching() {
    if (!wasStarted_.load()) throw InvalidOperationError(kNotStarted);
    return fetchingTask_;
}

IConfigProvider& ConfigFetcher::GetProvider() { throw NotImplementedError(); }

// Returns a copy taken under the lock and skips the readability check, so before the fetch ends it
// gives just the defaults, or nothing.
std::vector<std::pair<std::string, std::string>> ConfigFetcher::GetAllConfigPairs() const {
    std::lock_guard lock(mutex_);
    return configs_;
}

void ConfigFetcher::ThrowIfNotReadable() const {
    if (!isLoaded_.load() && !wasFetchingTimedOut_.load()) throw InvalidOperationError(kNotOver);
}

std::string ConfigFetcher::GetConfigOf(const std::string& key) {
    ThrowIfNotReadable();
    const std::string lower = LowerKey(key);
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(lower); it != index_.end()) return configs_[it->second].second;
    // The keys are copied for sorting because index_ depends on the order of configs_. A miss for
    // Shop with ads and store present lists "ads, store".
    std::vector<std::string> keys;
    keys.reserve(configs_.size());
    for (const auto& [stored, text] : configs_) keys.push_back(stored);
    std::sort(keys.begin(), keys.end());
    std::string available;
    for (const std::string& stored : keys) available += (available.empty() ? "" : ", ") + stored;
    throw KeyNotFoundError("Config of " + lower + " wasn't found. Available configs are: " + available);
}

// The join reads configs_ in insertion order, so the lock is held until it returns.
std::string ConfigFetcher::GetMultiConfigOf(const std::string& key) {
    ThrowIfNotReadable();
    std::lock_guard lock(mutex_);
    return JoinMultiConfig(configs_, LowerKey(key));
}

}  // namespace Vorn::Configs
