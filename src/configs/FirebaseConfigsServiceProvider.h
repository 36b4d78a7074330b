// The remote source: the remote configuration service.
#pragma once

#include <chrono>
#include <memory>

#include "src/configs/IConfigServiceProvider.h"

namespace Sdk {
class RemoteConfig;
}

namespace Vorn::Configs {

class FirebaseConfigsServiceProvider : public IConfigServiceProvider {
public:
    std::string Name() const override { return "Firebase Remote Configs"; }
    std::int32_t Priority() const override { return 10; }
    std::unique_ptr<IConfigServiceWrapper> CreateWrapper() override;
};

// Fetches through the service's default instance; without one (no service configured) the
// fetch completes at once with nothing fetched and the key list is empty.
class FirebaseRemoteConfigWrapper : public IConfigServiceWrapper {
public:
    // Fetched values younger than this are reused without a request.
    static constexpr std::chrono::seconds GetCacheTime() { return std::chrono::hours(1); }

    // Obtains the default instance; a failure is logged and leaves no handle.
    FirebaseRemoteConfigWrapper();
    // Uses the given handle (none for a service that is not there).
    explicit FirebaseRemoteConfigWrapper(std::shared_ptr<Sdk::RemoteConfig> remoteConfig)
        : remoteConfig_(std::move(remoteConfig)) {}

    // The task completes on the thread the service answers on; awaiting it resumes where the
    // awaiter was (the main thread for game code), so no caller needs a hop of its own.
    Eng::Task<> FetchAsync() override;
    // Blocks until the service has activated the fetched values.
    bool ApplyFetched() override;
    std::vector<std::string> GetKeys(const std::string& configNamespace) override;
    std::unique_ptr<IConfigValueWrapper> GetValue(const std::string& key,
                                                  const std::string& configNamespace) override;
    void LogExceptionDetails(const std::exception& exception) override;

    const std::shared_ptr<Sdk::RemoteConfig>& RemoteConfigHandle() const { return remoteConfig_; }

private:
    std::shared_ptr<Sdk::RemoteConfig> remoteConfig_;
};

}  // namespace Vorn::Configs
