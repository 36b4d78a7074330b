// Loads the configuration cache from its file at start-up and writes it back once per run.
#include "src/configs/CacheSaver.h"

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "src/configs/Parser.h"

namespace Vorn::Configs {

namespace {

// Converts between the in-memory CacheSave and the file's bytes, and carries it between the cache
// and the worker. Save takes a snapshot from the cache, encodes it and writes it; Load reads
// bytes, decodes them and replaces the cache's content. Mind the direction of the cache's methods:
// Deserialize hands a snapshot out and Serialize takes one in.
std::string ToJsonText(const CacheSave& save) {
    // With the replace handler, invalid UTF-8 in a text becomes a replacement character instead of
    // an exception that would stop the whole save.
    return JsonCodec<CacheSave>::Write(save).dump(2, ' ', false, Json::error_handler_t::replace);
}

// Development builds keep readable copies of what was loaded and saved.
void WriteDebugCopy(const char* name, const CacheSave& save) {
    if (!Eng::Application::IsDebugFlavour()) return;
    try {
        Eng::Files::SafeWrite(Eng::Application::PersistentDataPath() / name, ToJsonText(save));
    } catch (const std::exception& error) {
        // Only a warning, because both callers still have their real work to do after the debug
        // copy.
        Eng::Log::Warning(std::string("Could not write ") + name + ": " + error.what());
    }
}

}  // namespace

CacheSaver::CacheSaver(Eng::Injector& injector)
    : configCache_(injector.Resolve<IConfigCache>()), worker_(injector.Resolve<CacheIoWorker>()) {}

std::string CacheSaver::ToFileBytes(const CacheSave& save) { return Eng::Utf8ToUtf16Le(ToJsonText(save)); }

CacheSave CacheSaver::FromFileBytes(const std::string& bytes) {
    return Parser().ParseJson<CacheSave>(Eng::Utf16LeToUtf8(bytes));
}

void CacheSaver::Save() {
    const CacheSave save = configCache_->Deserialize();
    WriteDebugCopy("cache.saved.json", save);
    worker_->Write(ToFileBytes(save));
    // Raised after the write, so whoever sees the new count knows the attempt has ended; a write
    // that returned false counts too.
    saveCount_.fetch_add(1);
}

Eng::Task<> CacheSaver::Load() {
    std::optional<std::string> bytes = co_await worker_->Read();
    CacheSave save;
    if (bytes) {
        try {
            save = FromFileBytes(*bytes);
        } catch (const std::exception& error) {
            Eng::Log::Error("<color=red>Config cache " + worker_->Filename().string() +
                            " cannot be read; starting with an empty cache:</color> " +
                            Eng::DescribeException(error));
            save = CacheSave{};
        }
    }
    WriteDebugCopy("cache.loaded.json", save);
    // Reached with or without a readable file, so a missing one also clears what the cache held
    // before.
    configCache_->Serialize(save);
}

}  // namespace Vorn::Configs
