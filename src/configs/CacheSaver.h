// Loads the configuration cache from its file at start-up and writes it back once per run.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/di/Container.h"
#include "src/configs/CacheIoWorker.h"
#include "src/configs/ConfigCache.h"

namespace Vorn::Configs {

class ICacheSaver {
public:
    virtual ~ICacheSaver() = default;
    virtual void Save() = 0;
    virtual Eng::Task<> Load() = 0;
};

// The file holds the cache as indented JSON, encoded as UTF-16 little-endian without a
// byte-order mark: {"configs": {key: {"meta": {...}, "value": "text"}}}.
class CacheSaver : public ICacheSaver {
public:
    explicit CacheSaver(Eng::Injector& injector);
    CacheSaver(std::shared_ptr<IConfigCache> configCache, std::shared_ptr<CacheIoWorker> worker)
        : configCache_(std::move(configCache)), worker_(std::move(worker)) {}

    // Writes the cache; a failed write is logged by the worker.
    void Save() override;
    // How many times Save ran (tools wait for the start-up's save). Thread-safe.
    int SaveCount() const { return saveCount_.load(); }
    // Hands the file's content to the cache, or an empty cache when there is no file.
    // NOTE: a file that cannot be read as a cache is logged and ignored (the game starts with
    // an empty cache, and the next write replaces the damaged file) instead of failing the
    // start-up at every launch until someone deletes the file.
    Eng::Task<> Load() override;

    // The file's text for a cache.
    static std::string ToFileBytes(const CacheSave& save);
    // A cache from the file's bytes; throws when they are not one.
    static CacheSave FromFileBytes(const std::string& bytes);

private:
    std::shared_ptr<IConfigCache> configCache_;
    std::shared_ptr<CacheIoWorker> worker_;
    std::atomic<int> saveCount_{0};
};

}  // namespace Vorn::Configs
