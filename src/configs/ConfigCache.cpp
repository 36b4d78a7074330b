// The player's kept configuration texts, replaced key by key as the meta rules decide.
#include "src/configs/ConfigCache.h"

#include "engine/core/Log.h"
#include "src/configs/ConfigErrors.h"

namespace Vorn::Configs {

// Keeps one Config per key and decides on request whether a fresh text from the provider takes its
// place. GetOrUpdateConfig combines GetConfig, which fills gaps, with FetchConfig, which asks the
// provider, and lets the rule chain choose between the two results. Inject or the setters must run
// before Initialize, because the chain is built from the version provider.
void ConfigCache::Inject(Eng::Injector& injector) {
    metaExtractor_ = injector.Resolve<IMetaExtractor>();
    versionProvider_ = injector.Resolve<IVersionProvider>();
}

void ConfigCache::Initialize() { rule_ = BuildConfigRuleChain(versionProvider_); }

std::string ConfigCache::GetOrUpdateConfig(const std::string& key, bool useMultiConfig) {
    std::optional<Config> cached = GetConfig(key, useMultiConfig);
    // For a key that was not cached, GetConfig has just fetched and stored it, so the rules then
    // compare that first fetch with this second one.
    std::optional<Config> fresh = FetchConfig(key, useMultiConfig);
    if (fresh && cached) {
        if (rule_ == nullptr) throw NullReferenceError("ConfigCache was not initialized: no rule chain");
        if (rule_->ShouldReplace(cached->meta, fresh->meta)) {
            // The map gets its copy before the move below empties fresh.
            configs_[key] = *fresh;
            cached = std::move(fresh);
        }
    }
    // A failed fetch alone is no error: while an entry is cached, its text is returned.
    if (!cached) throw KeyNotFoundError("No config in cache or provider for key " + key);
    return cached->value;
}

std::optional<Config> ConfigCache::GetConfig(const std::string& key, bool useMultiConfig) {
    if (auto it = configs_.find(key); it != configs_.end()) return it->second;
    std::optional<Config> fetched = FetchConfig(key, useMultiConfig);
    if (fetched) configs_[key] = *fetched;
    return fetched;
}

std::optional<Config> ConfigCache::FetchConfig(const std::string& key, bool useMultiConfig) {
    std::string text;
    try {
        if (provider_ == nullptr) throw NullReferenceError("ConfigCache has no provider");
        text = useMultiConfig ? provider_->GetMultiConfigOf(key) : provider_->GetConfigOf(key);
    } catch (const std::exception& error) {
        Eng::Log::Error("Failed to fetch config from provider: " + key);
        Eng::Log::Exception(error);
        return std::nullopt;
    }
    // An empty text counts as no config, so it is neither stored nor allowed to replace a cached
    // one.
    if (text.empty()) return std::nullopt;
    try {
        if (metaExtractor_ == nullptr) throw NullReferenceError("ConfigCache has no meta extractor");
        return metaExtractor_->SplitConfig(text);
    } catch (const std::exception& error) {
        Eng::Log::Error("Failed to parse config with key: " + key +
                        ". Please check that config has valid meta or no meta at all.\n" + text);
        Eng::Log::Exception(error);
        // A text that cannot be split stays usable: it is kept whole, with default meta.
        return Config{ConfigMeta{}, text};
    }
}

// Replaces the map instead of merging, so entries fetched before a load are dropped unless the
// save holds them.
void ConfigCache::Serialize(const CacheSave& save) { configs_ = save.configs; }

CacheSave ConfigCache::Deserialize() const { return CacheSave{configs_}; }

}  // namespace Vorn::Configs
