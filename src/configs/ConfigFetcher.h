// Fetches one source's texts once per run and serves them by lower-case key.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "src/configs/IConfigProvider.h"
#include "src/configs/IConfigServiceWrapper.h"

namespace Vorn::Configs {

// Identifies the two fetchers in the container.
enum class FetcherOrigin : std::int32_t { Remote = 0, Local = 1 };

class IConfigFetcher {
public:
    virtual ~IConfigFetcher() = default;
    virtual bool IsLoaded() const = 0;
    virtual const std::shared_ptr<IConfigServiceWrapper>& ServiceWrapper() const = 0;
    virtual void SetServiceWrapper(std::shared_ptr<IConfigServiceWrapper> wrapper) = 0;
    virtual void StartFetching() = 0;
    virtual void SetDefault(const std::vector<std::pair<std::string, std::string>>& keyValuePairs) = 0;
    virtual Eng::Task<> WaitFor(Eng::Task<> delayTask) = 0;
    virtual void Wait() = 0;
    virtual Eng::Task<> WaitFetching() = 0;
    virtual IConfigProvider& GetProvider() = 0;
    virtual std::vector<std::pair<std::string, std::string>> GetAllConfigPairs() const = 0;
};

// Started once per run, never restarted. Must be owned by a shared_ptr: its completion steps
// keep it alive while the fetch runs.
//
// Threads: the completion step after the fetch (OnFetchOver) runs on the thread that ends the
// fetch, the timeout step on the thread that ends the delay. The flags are atomic and one lock
// orders the two steps, so once a timeout is recorded no server value is taken in, and a
// reader that awaited the fetch sees every value taken in.
class ConfigFetcher : public IConfigFetcher,
                      public IConfigProvider,
                      public std::enable_shared_from_this<ConfigFetcher> {
public:
    ConfigFetcher() = default;

    bool IsLoaded() const override { return isLoaded_.load(); }
    const std::shared_ptr<IConfigServiceWrapper>& ServiceWrapper() const override { return serviceWrapper_; }
    void SetServiceWrapper(std::shared_ptr<IConfigServiceWrapper> wrapper) override {
        serviceWrapper_ = std::move(wrapper);
    }

    // Starts the source's fetch; fails when called a second time.
    void StartFetching() override;
    // Texts served until (and unless) server values replace them; fails once started.
    void SetDefault(const std::vector<std::pair<std::string, std::string>>& keyValuePairs) override;
    // Completes when the fetch is over or `delayTask` has ended, whichever comes first; the
    // delay ending first marks the fetch as timed out. May complete on any thread.
    Eng::Task<> WaitFor(Eng::Task<> delayTask) override;
    // Blocks the calling thread until the fetch is over.
    // NOTE: only for sources whose fetch does not need the calling thread to go on (the
    // built-in one completes at once); blocking the main thread on a fetch that resumes there
    // would never end.
    void Wait() override;
    // The fetch and its completion step.
    Eng::Task<> WaitFetching() override;
    IConfigProvider& GetProvider() override;
    std::vector<std::pair<std::string, std::string>> GetAllConfigPairs() const override;

    std::string GetConfigOf(const std::string& key) override;
    std::string GetMultiConfigOf(const std::string& key) override;

    bool WasFetchingTimedOut() const { return wasFetchingTimedOut_.load(); }

private:
    static Eng::Task<> FollowFetch(std::shared_ptr<ConfigFetcher> self, Eng::Task<> fetch);
    static Eng::Task<> FollowDelay(std::shared_ptr<ConfigFetcher> self, Eng::Task<> delay);
    void OnFetchOver(const Eng::Task<>& task);
    void OnTimeout();
    void SetIsLoaded(bool value);
    void ThrowIfNotReadable() const;
    void Store(std::string key, std::string text);

    std::shared_ptr<IConfigServiceWrapper> serviceWrapper_;
    Eng::Task<> fetchingTask_;
    std::atomic<bool> wasProvidedWithDefaultValues_{false};
    std::atomic<bool> wasFetchingTimedOut_{false};
    std::atomic<bool> wasStarted_{false};
    std::atomic<bool> isLoaded_{false};

    // Guards the stored texts and orders the completion and timeout steps.
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> configs_;
    std::unordered_map<std::string, std::size_t> index_;
};

// ASCII lower case: configuration keys are identifiers.
std::string LowerKey(std::string key);

}  // namespace Vorn::Configs
