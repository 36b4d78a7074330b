// What a session starts from.
#include "app/session/SessionStart.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <stdexcept>

#include "engine/core/Files.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace Mobrush::Session {

namespace fs = std::filesystem;

namespace {

// Collects what a session starts from, for recording, and puts it back for a replay. The data
// folder's files go through a map of name to bytes, with a size limit checked before reading. The
// remote configuration goes through a RemoteCapture, filled from a document file or a live fetch,
// or left at None when no service is configured. ApplyRemote then installs that capture for the
// whole process, so it has to run before the game asks for its configuration.
constexpr std::uintmax_t kMaxStartFileBytes = 16u << 20;
constexpr std::uintmax_t kMaxDocumentBytes = 8u << 20;
// As long as the start-up waits for the remote answer, and as often as it asks.
constexpr auto kFetchWait = std::chrono::seconds(5);
constexpr auto kCacheExpiration = std::chrono::hours(1);

}  // namespace

// A file that does not exist is left out of the map, while one that exists but cannot be captured
// stops the recording, as a replay from a partial state would run differently.
std::map<std::string, std::string> CaptureStartState(const fs::path& dataDir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : StartStateFiles()) {
        const fs::path file = dataDir / name;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        if (fs::file_size(file, ec) > kMaxStartFileBytes || ec)
            throw std::runtime_error(file.string() + " is too large to be recorded");
        auto bytes = Eng::Files::ReadAll(file);
        if (!bytes) throw std::runtime_error("cannot read " + file.string() + " to record it");
        files.emplace(name, std::move(*bytes));
    }
    return files;
}

// Writes just the files in the map. A start file the map lacks stays in place if the folder
// already holds one, so the exact start state needs a folder without it.
void RestoreStartState(const fs::path& dataDir, const std::map<std::string, std::string>& files) {
    fs::create_directories(dataDir);
    for (const auto& [name, bytes] : files) Eng::Files::SafeWrite(dataDir / name, bytes);
}

RemoteCapture ReadConfigDocument(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) throw std::runtime_error(file.string() + ": cannot be read (" + ec.message() + ")");
    if (size > kMaxDocumentBytes) throw std::runtime_error(file.string() + ": too large for a configuration document");
    auto text = Eng::Files::ReadAll(file);
    if (!text) throw std::runtime_error(file.string() + ": cannot be read");
    RemoteCapture remote;
    remote.kind = RemoteCapture::Kind::Document;
    // The source ends up in the recording's header, so it carries the file name without its
    // folder.
    remote.source = "document " + file.filename().string();
    try {
        remote.entries = Sdk::ParseRemoteConfigDocument(*text);
    } catch (const std::exception& error) {
        throw std::runtime_error(file.string() + ": not a remote configuration document {\"entries\": {...}}: " +
                                 error.what());
    }
    return remote;
}

RemoteCapture FetchRemoteForRecording(const fs::path& dataDir) {
    RemoteCapture remote;
    const std::optional<std::string> url = Sdk::RemoteConfig::ConfiguredUrl();
    if (!url) return remote;
    remote.source = Sdk::RedactUrl(*url);
    Sdk::RemoteConfigOptions options;
    options.url = *url;
    options.dataFolder = dataDir;
    const char* devMode = std::getenv(Sdk::RemoteConfig::DevModeVariable);
    options.developerMode = devMode != nullptr && std::string(devMode) == "1";
    auto client = std::make_shared<Sdk::RemoteConfig>(std::move(options));
    // The callback holds its own reference to the promise, so an answer that comes after the wait
    // has ended still finds it alive.
    auto over = std::make_shared<std::promise<std::exception_ptr>>();
    std::future<std::exception_ptr> result = over->get_future();
    client->FetchAsync(kCacheExpiration, [over](std::exception_ptr error) { over->set_value(error); });
    if (result.wait_for(kFetchWait) != std::future_status::ready) {
        remote.kind = RemoteCapture::Kind::Failure;
        remote.failure = "no answer from " + remote.source + " within 5 seconds";
        return remote;  // the client's destructor aborts the request
    }
    // A null exception pointer means the fetch succeeded.
    if (std::exception_ptr error = result.get()) {
        remote.kind = RemoteCapture::Kind::Failure;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            remote.failure = e.what();
        } catch (...) {
            remote.failure = "the fetch failed";
        }
        return remote;
    }
    // The fetched values are activated, and that is waited for, before the keys and values below
    // are read.
    client->ActivateAsync().get();
    remote.kind = RemoteCapture::Kind::Document;
    for (const std::string& key : client->GetKeysByPrefix(""))
        remote.entries.emplace_back(key, client->GetValue(key).StringValue());
    return remote;
}

void ApplyRemote(const RemoteCapture& remote) {
    switch (remote.kind) {
        case RemoteCapture::Kind::None:
            // Drops an answer installed by an earlier call.
            Sdk::RemoteConfig::SetAnswerOverride(std::nullopt);
            Sdk::RemoteConfig::SetUrlOverride(std::string());  // an empty text names no service
            return;
        case RemoteCapture::Kind::Document:
            Sdk::RemoteConfig::SetAnswerOverride(Sdk::RemoteConfigAnswer{remote.entries, "", remote.source});
            return;
        case RemoteCapture::Kind::Failure:
            Sdk::RemoteConfig::SetAnswerOverride(Sdk::RemoteConfigAnswer{{}, remote.failure, remote.source});
            return;
    }
}

}  // namespace Mobrush::Session
