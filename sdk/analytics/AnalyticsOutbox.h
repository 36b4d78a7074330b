// The analytics service's local outbox: every logged event is kept durably in SQLite until an
// uploader takes it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace Sdk {

using AnalyticsValue = std::variant<std::string, double, std::int64_t>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;

    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::int64_t id = 0;  // the outbox's sequence number, rising with every event
    std::string name;
    std::vector<AnalyticsParameter> parameters;  // in the order they were logged
    std::chrono::system_clock::time_point timeUtc;
};

// One SQLite file ("analytics.db" in the data folder); on the web, an IndexedDB database of the
// page named after that file. Thread-safe: a lock serialises every call. Each event is written
// in one transaction, synced before LogEvent returns.
class AnalyticsOutbox {
public:
    static constexpr const char* FileName = "analytics.db";

    // Opens or creates the outbox file and its tables. Throws std::runtime_error naming the
    // file when it cannot.
    explicit AnalyticsOutbox(const std::filesystem::path& file);
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    // Records one event. Throws std::invalid_argument for an empty name and std::runtime_error
    // when the event could not be stored (then nothing of it is stored).
    std::int64_t LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters,
                          std::chrono::system_clock::time_point timeUtc);
    // Events with an id above `afterId`, oldest first, at most `limit` of them.
    std::vector<AnalyticsEvent> ReadEvents(std::int64_t afterId = 0,
                                           std::optional<std::size_t> limit = std::nullopt) const;
    // Drops every event up to and including `id` (what an uploader has delivered).
    void RemoveUpTo(std::int64_t id);
    std::size_t Count() const;

    const std::filesystem::path& file() const { return file_; }

private:
    void Execute(const char* sql) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
};

// The process's analytics service: events go to the outbox of the running engine's data
// folder, timed by the engine's clock. Main thread (it reads the engine's clock).
class Analytics {
public:
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});
    // The outbox of the current data folder, opened on first use and again when the folder
    // changed.
    static std::shared_ptr<AnalyticsOutbox> Outbox();
};

// How the outbox keeps an event's time: milliseconds since the Unix epoch.
inline std::int64_t ToUnixMillis(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// One event as a JSON line: {"id":1,"name":"...","time":"2024-05-01T12:00:00.000Z",
// "parameters":{"key":value,...}}.
std::string AnalyticsEventToJsonLine(const AnalyticsEvent& event);

}  // namespace Sdk
