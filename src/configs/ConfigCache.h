// The player's kept configuration texts, replaced key by key as the meta rules decide.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "src/configs/ConfigMeta.h"
#include "src/configs/ConfigRules.h"
#include "src/configs/IConfigProvider.h"
#include "src/configs/MetaExtractor.h"
#include "src/configs/VersionProvider.h"

namespace Vorn::Configs {

class IConfigCache {
public:
    virtual ~IConfigCache() = default;
    // The cached text of `key`, first replaced by the provider's fresh text when the rules say
    // so. Fails with a KeyNotFoundError when neither exists.
    virtual std::string GetOrUpdateConfig(const std::string& key, bool useMultiConfig) = 0;
    // The cached config of `key`; a key not cached yet is fetched and stored.
    virtual std::optional<Config> GetConfig(const std::string& key, bool useMultiConfig) = 0;
    // Takes the persisted form in: its map becomes the cache's.
    virtual void Serialize(const CacheSave& save) = 0;
    // A copy of the cache in its persisted form.
    virtual CacheSave Deserialize() const = 0;
};

// All operations run on the main thread. Entries are never removed.
class ConfigCache : public IConfigCache, public IConfigProvider, public Eng::IInitializable {
public:
    ConfigCache() = default;

    // Takes the meta extractor and the version provider from the container.
    void Inject(Eng::Injector& injector);
    // Injected collaborators.
    void SetMetaExtractor(std::shared_ptr<const IMetaExtractor> metaExtractor) { metaExtractor_ = std::move(metaExtractor); }
    void SetVersionProvider(std::shared_ptr<const IVersionProvider> versionProvider) {
        versionProvider_ = std::move(versionProvider);
    }
    // The source of fresh texts (the remote fetcher).
    void SetProvider(std::shared_ptr<IConfigProvider> provider) { provider_ = std::move(provider); }
    const std::shared_ptr<IConfigProvider>& Provider() const { return provider_; }

    // Builds the rule chain; run by the container's start-up, after injection.
    void Initialize() override;

    std::string GetConfigOf(const std::string& key) override { return GetOrUpdateConfig(key, false); }
    std::string GetMultiConfigOf(const std::string& key) override { return GetOrUpdateConfig(key, true); }

    std::string GetOrUpdateConfig(const std::string& key, bool useMultiConfig) override;
    std::optional<Config> GetConfig(const std::string& key, bool useMultiConfig) override;
    void Serialize(const CacheSave& save) override;
    CacheSave Deserialize() const override;

private:
    std::optional<Config> FetchConfig(const std::string& key, bool useMultiConfig);

    std::shared_ptr<const IMetaExtractor> metaExtractor_;
    std::shared_ptr<const IVersionProvider> versionProvider_;
    std::shared_ptr<IConfigProvider> provider_;
    std::map<std::string, Config> configs_;
    std::shared_ptr<IConfigRule> rule_;
};

}  // namespace Vorn::Configs
