// The configuration module: its sources, fetchers, cache, applier, filler and objects.
#include "src/configs/ConfigsModuleInstaller.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/configs/AnalyticsWrapper.h"
#include "src/configs/BackedUpConfigApplier.h"
#include "src/configs/CacheIoWorker.h"
#include "src/configs/CacheSaver.h"
#include "src/configs/CacheSettings.h"
#include "src/configs/ConfigAnalyticsRouter.h"
#include "src/configs/ConfigCache.h"
#include "src/configs/ConfigFetcher.h"
#include "src/configs/ConfigTypeFiller.h"
#include "src/configs/ConfigurableProvider.h"
#include "src/configs/MetaExtractor.h"
#include "src/configs/Parser.h"
#include "src/configs/VersionProvider.h"
#include "src/core/app/AppContext.h"

namespace Vorn::Configs {

void PendingConfigInjections::Initialize() {
    if (alive_.expired()) return;
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& inject : pending) inject(*container_);
}

std::vector<ConfigServiceProviderFactory> ConfigsModuleInstaller::ServiceProviderKinds() const {
    return ConfigServiceProviderKinds();
}

std::vector<AutoConfigurableRegistration> ConfigsModuleInstaller::Configurables() const {
    return AutoConfigurables::Table();
}

std::vector<Vorn::Core::ModuleVerificationResult> ConfigsModuleInstaller::FindModuleErrors() {
    if (!CacheSettings::Load()) {
        return {Vorn::Core::ModuleVerificationResult::HasError(
            "Please, add CacheSettings asset to Resources/Settings via Create menu (Vorn/Configs/Cache/Settings)")};
    }
    return {Vorn::Core::ModuleVerificationResult::NoErrors()};
}

void ConfigsModuleInstaller::InstallBindings() {
    Eng::Container& c = container();
    auto pending = std::make_shared<PendingConfigInjections>(c);
    c.BindInterfacesTo<PendingConfigInjections>().FromInstance(pending);

    // 1. The source kinds: the most authoritative is the main one, the least the backup.
    std::vector<std::unique_ptr<IConfigServiceProvider>> kinds;
    for (const auto& make : ServiceProviderKinds()) kinds.push_back(make());
    if (kinds.empty()) {
        throw std::runtime_error(
            "No service providers for Vorn.Configs. There should be at lease Resource service provider.");
    }
    std::vector<IConfigServiceProvider*> byPriority;
    for (const auto& kind : kinds) byPriority.push_back(kind.get());
    std::stable_sort(byPriority.begin(), byPriority.end(),
                     [](const auto* a, const auto* b) { return a->Priority() > b->Priority(); });
    IConfigServiceProvider* main = byPriority.front();
    std::stable_sort(byPriority.begin(), byPriority.end(),
                     [](const auto* a, const auto* b) { return a->Priority() < b->Priority(); });
    IConfigServiceProvider* backup = byPriority.front();
    Eng::Log::Info("RC: Using " + main->Name() + " as main configs provider, " + backup->Name() + " as backup.");

    // 2. The cache's collaborators.
    c.Bind<CacheIoWorker>().AsSingle();
    c.Bind<IMetaExtractor>().To<MetaExtractor>().AsSingle();
    c.BindInterfacesTo<VersionProvider, IVersionProvider>().AsSingle();
    c.Bind<ICacheSaver>().To<CacheSaver>().AsSingle();

    // 3. One fetcher per source.
    auto local = std::make_shared<ConfigFetcher>();
    local->SetServiceWrapper(backup->CreateWrapper());
    auto remote = std::make_shared<ConfigFetcher>();
    remote->SetServiceWrapper(main->CreateWrapper());

    // 4. The cache stands before the remote fetcher.
    auto cache = std::make_shared<ConfigCache>();
    cache->SetProvider(remote);
    c.Bind<IConfigCache, Eng::IInitializable>().FromInstance<ConfigCache>(cache);
    pending->Add([cache](Eng::Container& container) { container.Inject(*cache); });

    // 5. The A/B-test event.
    auto router = std::make_shared<ConfigAnalyticsRouter>();
    c.Bind<IConfigAnalyticsRouter>().FromInstance<ConfigAnalyticsRouter>(router);
    c.Bind<IAnalyticsWrapper>().To<AnalyticsWrapper>().AsSingle();
    pending->Add([router](Eng::Container& container) { container.Inject(*router); });

    // 6. The applier. NOTE: without the settings asset (reported by the module check) the cache
    // is not the primary source.
    const std::optional<CacheSettings> settings = CacheSettings::Load();
    std::shared_ptr<IConfigProvider> primary;
    if (main->Name() == backup->Name()) {
        primary = remote;
    } else if (settings && settings->IsCacheEnabled()) {
        primary = cache;
    } else {
        primary = remote;
    }
    auto applier = std::make_shared<BackedUpConfigApplier>(primary, local, router);

    // 7, 8. The fetchers.
    c.Bind<IConfigProvider>().FromInstance<ConfigFetcher>(local);
    c.Bind<IConfigFetcher>().WithId(FetcherOrigin::Remote).FromInstance<ConfigFetcher>(remote);
    c.Bind<IConfigFetcher>().WithId(FetcherOrigin::Local).FromInstance<ConfigFetcher>(local);

    // 9. The filler.
    auto filler = std::make_shared<ConfigTypeFiller>(
        std::make_shared<ConfigPropertyFillerFactory>(applier, std::make_shared<Parser>()),
        std::make_shared<PostProcessorsFactory>());
    c.Bind<ConfigTypeFiller>().FromInstance(filler);

    // 10. The configuration objects.
    auto provider = std::make_shared<ConfigurableProvider>();
    c.Bind<IConfigurableProvider>().FromInstance<ConfigurableProvider>(provider);
    for (const AutoConfigurableRegistration& entry : Configurables()) {
        if (!Vorn::Core::AppContext::IsOwnPackage(entry.package)) continue;
        std::shared_ptr<Configurable> object = entry.create();
        entry.bind(c, object);
        pending->Add([object, inject = entry.inject](Eng::Container& container) { inject(container, *object); });
        provider->AddObjectToConfigure(object);
    }
}

}  // namespace Vorn::Configs
