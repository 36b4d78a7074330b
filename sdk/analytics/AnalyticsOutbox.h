// The local outbox of the analytics stand-ins: every event and user property a service was
// given is kept durably in SQLite, with the service's name, until an uploader takes it.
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

// What a record is: an event, or a user property (its value is the one parameter "value").
enum class RecordKind { Event, UserProperty };

// "event" or "user_property".
const char* ToString(RecordKind kind);
// The kind named by ToString's text; any other text is an event (what records were before
// they had a kind).
RecordKind RecordKindFromString(const std::string& text);

struct AnalyticsEvent {
    std::int64_t id = 0;  // the outbox's sequence number, rising with every record
    std::string platform;  // the service that was given it: "firebase", "facebook", "appsflyer"
    RecordKind kind = RecordKind::Event;
    std::string name;
    std::vector<AnalyticsParameter> parameters;  // in the order they were logged
    std::chrono::system_clock::time_point timeUtc;
};

// One SQLite file ("analytics.db" in the data folder); on the web, an IndexedDB database of the
// page named after that file. Thread-safe: a lock serialises every call. Each record is written
// in one transaction, synced before the call returns, so what was recorded survives a crash.
// An outbox written before records had a platform and a kind is upgraded when opened (on the
// web, when its records are read): its records were the analytics service's events.
class AnalyticsOutbox {
public:
    static constexpr const char* FileName = "analytics.db";
    // The platform of records written before the outbox knew platforms.
    static constexpr const char* LegacyPlatform = "firebase";

    // Opens or creates the outbox file and its tables. Throws std::runtime_error naming the
    // file when it cannot.
    explicit AnalyticsOutbox(const std::filesystem::path& file);
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    // Records one event of `platform`. Throws std::invalid_argument for an empty name or
    // platform and std::runtime_error when the event could not be stored (then nothing of it
    // is stored).
    std::int64_t LogEvent(const std::string& platform, const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters,
                          std::chrono::system_clock::time_point timeUtc);
    // Records that `platform` set the user property `name` to `value`, with the same rules.
    std::int64_t SetUserProperty(const std::string& platform, const std::string& name, const std::string& value,
                                 std::chrono::system_clock::time_point timeUtc);
    // Records with an id above `afterId`, oldest first, at most `limit` of them.
    std::vector<AnalyticsEvent> ReadEvents(std::int64_t afterId = 0,
                                           std::optional<std::size_t> limit = std::nullopt) const;
    // Drops every record up to and including `id` (what an uploader has delivered).
    void RemoveUpTo(std::int64_t id);
    // Drops every record; ids keep rising afterwards.
    void Clear();
    std::size_t Count() const;

    const std::filesystem::path& file() const { return file_; }

private:
    void Execute(const char* sql) const;
    void UpgradeSchema();
    std::int64_t Insert(const std::string& platform, RecordKind kind, const std::string& name,
                        const std::vector<AnalyticsParameter>& parameters,
                        std::chrono::system_clock::time_point timeUtc);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
};

// The outbox of the running engine's data folder, opened on first use and again when the
// folder changed. Main thread (it asks the running engine for its folder).
std::shared_ptr<AnalyticsOutbox> CurrentOutbox();
// UTC now on the running engine's clock (virtual in tests and headless runs), else the
// system's. Main thread.
std::chrono::system_clock::time_point OutboxNow();

// How the outbox keeps a record's time: milliseconds since the Unix epoch.
inline std::int64_t ToUnixMillis(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// One record as a JSON line: {"id":1,"platform":"firebase","kind":"event","name":"...",
// "parameters":{"key":value,...},"time":"2024-05-01T12:00:00.000Z"}.
std::string AnalyticsEventToJsonLine(const AnalyticsEvent& event);

}  // namespace Sdk
