// Start sequence: loads the config cache, reads the built-in texts and starts the remote fetch.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/configs/CacheSaver.h"
#include "src/configs/ConfigFetcher.h"
#include "src/core/flow/Command.h"

namespace Vorn::Configs {

// Runs on the main thread and does not wait for the remote fetch. Any failure fails it.
class InitConfigsFetchingCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector);
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<IConfigFetcher> localFetcher_;
    std::shared_ptr<IConfigFetcher> remoteFetcher_;
    std::shared_ptr<ICacheSaver> cacheSaver_;
};

}  // namespace Vorn::Configs
