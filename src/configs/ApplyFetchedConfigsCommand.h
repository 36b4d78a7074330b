// Start sequence: waits at most 5 s for the remote texts, fills every configuration object
// and brings the config cache up to date.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/configs/CacheSaver.h"
#include "src/configs/ConfigCache.h"
#include "src/configs/ConfigFetcher.h"
#include "src/configs/ConfigTypeFiller.h"
#include "src/configs/ConfigurableProvider.h"
#include "src/core/flow/Command.h"

namespace Vorn::Configs {

class ApplyFetchedConfigsCommand : public Vorn::Core::Command {
public:
    static constexpr double FetchTimeoutSeconds = 5.0;

    void Inject(Eng::Injector& injector);
    // Never fails: a failure while waiting or filling is logged and ends the filling (objects
    // after a failing one stay unfilled). Completes once the objects are filled; the cache is
    // saved then, or, after a timeout, once the remote fetch has ended.
    Eng::Task<> Execute() override;

    // Saves the cache now when the remote texts arrived in time; else waits for the remote
    // fetch to end, updates the cache key by key from the keys the remote service lists, and
    // saves it. A failing key is logged and skipped.
    static Eng::Task<> UpdateCache(bool areConfigsLoaded, std::shared_ptr<IConfigFetcher> remoteFetcher,
                                   std::shared_ptr<IConfigCache> configCache, std::shared_ptr<ICacheSaver> cacheSaver);

private:
    std::shared_ptr<IConfigFetcher> remoteFetcher_;
    std::shared_ptr<ConfigTypeFiller> configTypeFiller_;
    std::shared_ptr<IConfigurableProvider> configurableProvider_;
    std::shared_ptr<ICacheSaver> cacheSaver_;
    std::shared_ptr<IConfigCache> configCache_;
};

}  // namespace Vorn::Configs
