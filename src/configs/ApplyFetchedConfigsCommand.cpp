// Start sequence: waits at most 5 s for the remote texts, fills every configuration object
// and brings the config cache up to date.
#include "src/configs/ApplyFetchedConfigsCommand.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Log.h"

namespace Vorn::Configs {

void ApplyFetchedConfigsCommand::Inject(Eng::Injector& injector) {
    remoteFetcher_ = injector.Resolve<IConfigFetcher>(FetcherOrigin::Remote);
    configTypeFiller_ = injector.Resolve<ConfigTypeFiller>();
    configurableProvider_ = injector.Resolve<IConfigurableProvider>();
    cacheSaver_ = injector.Resolve<ICacheSaver>();
    configCache_ = injector.Resolve<IConfigCache>();
}

Eng::Task<> ApplyFetchedConfigsCommand::Execute() {
    bool areConfigsLoaded = false;
    try {
        co_await remoteFetcher_->WaitFor(Eng::Delay(FetchTimeoutSeconds));
        areConfigsLoaded = remoteFetcher_->IsLoaded();
        for (const std::shared_ptr<Configurable>& object : configurableProvider_->Configurables()) {
            configTypeFiller_->Fill(object.get());
        }
    } catch (const std::exception& error) {
        Eng::Log::Exception(error);
    }
    // Not awaited: a failure reaches the handler of uncaught errors when the task is dropped.
    UpdateCache(areConfigsLoaded, remoteFetcher_, configCache_, cacheSaver_);
}

// NOTE: takes its collaborators as parameters; it outlives the command, which its flow drops.
Eng::Task<> ApplyFetchedConfigsCommand::UpdateCache(bool areConfigsLoaded, std::shared_ptr<IConfigFetcher> remoteFetcher,
                                                    std::shared_ptr<IConfigCache> configCache,
                                                    std::shared_ptr<ICacheSaver> cacheSaver) {
    if (!areConfigsLoaded) {
        co_await remoteFetcher->WaitFetching();
        for (const std::string& key : remoteFetcher->ServiceWrapper()->GetKeys("")) {
            // One key that neither the cache nor the fetcher has must not keep the others from
            // being saved.
            try {
                configCache->GetOrUpdateConfig(key, false);
            } catch (const std::exception& error) {
                Eng::Log::Error("Config cache update skipped the key " + key + ": " + Eng::DescribeException(error));
            }
        }
    }
    cacheSaver->Save();
}

}  // namespace Vorn::Configs
