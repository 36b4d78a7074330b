// Start sequence: loads the config cache, reads the built-in texts and starts the remote fetch.
#include "src/configs/InitConfigsFetchingCommand.h"

namespace Vorn::Configs {

void InitConfigsFetchingCommand::Inject(Eng::Injector& injector) {
    localFetcher_ = injector.Resolve<IConfigFetcher>(FetcherOrigin::Local);
    remoteFetcher_ = injector.Resolve<IConfigFetcher>(FetcherOrigin::Remote);
    cacheSaver_ = injector.Resolve<ICacheSaver>();
}

Eng::Task<> InitConfigsFetchingCommand::Execute() {
    // The cache file is read synchronously: the load has completed when it returns.
    co_await cacheSaver_->Load();
    localFetcher_->StartFetching();
    localFetcher_->Wait();
    remoteFetcher_->SetDefault(localFetcher_->GetAllConfigPairs());
    remoteFetcher_->StartFetching();
}

}  // namespace Vorn::Configs
