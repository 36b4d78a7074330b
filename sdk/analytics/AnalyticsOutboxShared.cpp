// What the analytics outbox does the same over either storage (SQLite on the desktop,
// IndexedDB on the web): the running engine's outbox, its clock, record kinds, JSON lines and
// the checks of a record before the storage keeps it.
#include "sdk/analytics/AnalyticsOutbox.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace Sdk {

namespace {

// Turns a record into its stored and printed forms. LogEvent and SetUserProperty refuse an empty
// name, then pass the record with its kind to the storage's Insert. Callers reach the outbox
// through CurrentOutbox, which shares one instance in a slot guarded by a mutex, and stamp records
// with OutboxNow. For output, AnalyticsEventToJsonLine joins the kind's text and an ISO time into
// one line.
std::string IsoUtc(std::chrono::system_clock::time_point time) {
    const std::int64_t millis = ToUnixMillis(time);
    std::int64_t seconds = millis / 1000;
    std::int64_t fraction = millis % 1000;
    // Division truncates toward zero, so times before 1970 leave a negative remainder. For -1 ms,
    // 0 s and -1 ms become -1 s and 999 ms, which prints as 23:59:59.999.
    if (fraction < 0) {
        fraction += 1000;
        seconds -= 1;
    }
    const std::time_t asTime = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&asTime, &parts);
    char text[96];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(fraction));
    return text;
}

// ToString indexes this and RecordKindFromString compares with entry 1. Stored records hold these
// texts, so a changed "user_property" would make old properties read back as events.
const char* const kKindNames[] = {"event", "user_property"};

std::mutex& OutboxMutex() {
    static std::mutex mutex;
    return mutex;
}
// Returns a reference so the caller can replace the outbox; hold OutboxMutex while using it.
std::shared_ptr<AnalyticsOutbox>& OutboxSlot() {
    static std::shared_ptr<AnalyticsOutbox> outbox;
    return outbox;
}

}  // namespace

const char* ToString(RecordKind kind) { return kKindNames[kind == RecordKind::UserProperty ? 1 : 0]; }

RecordKind RecordKindFromString(const std::string& text) {
    return text == kKindNames[1] ? RecordKind::UserProperty : RecordKind::Event;
}

std::shared_ptr<AnalyticsOutbox> CurrentOutbox() {
    const std::filesystem::path file = Eng::Application::PersistentDataPath() / AnalyticsOutbox::FileName;
    std::lock_guard lock(OutboxMutex());
    std::shared_ptr<AnalyticsOutbox>& slot = OutboxSlot();
    // The new outbox is built before the slot is assigned, so a constructor that throws leaves the
    // old one in place. Callers still holding the old pointer keep that outbox alive.
    if (slot == nullptr || slot->file() != file) slot = std::make_shared<AnalyticsOutbox>(file);
    return slot;
}

std::chrono::system_clock::time_point OutboxNow() {
    Eng::Engine* engine = Eng::Engine::TryCurrent();
    return engine != nullptr ? engine->clock().UtcNow() : std::chrono::system_clock::now();
}

std::string AnalyticsEventToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = event.id;
    json["platform"] = event.platform;
    json["kind"] = ToString(event.kind);
    json["name"] = event.name;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& parameter : event.parameters) {
        // A repeated name overwrites the earlier value: a=1 then a=2 prints only "a":2.
        std::visit([&](const auto& value) { parameters[parameter.name] = value; }, parameter.value);
    }
    json["parameters"] = std::move(parameters);
    json["time"] = IsoUtc(event.timeUtc);
    // Indent -1 keeps the record on one line, and the replace handler swaps invalid UTF-8 for
    // U+FFFD where dump would otherwise throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Both storages check a record the same way before their own Insert keeps it.
std::int64_t AnalyticsOutbox::LogEvent(const std::string& platform, const std::string& name,
                                       const std::vector<AnalyticsParameter>& parameters,
                                       std::chrono::system_clock::time_point timeUtc) {
    if (name.empty()) throw std::invalid_argument("An analytics event needs a name");
    return Insert(platform, RecordKind::Event, name, parameters, timeUtc);
}

std::int64_t AnalyticsOutbox::SetUserProperty(const std::string& platform, const std::string& name,
                                              const std::string& value,
                                              std::chrono::system_clock::time_point timeUtc) {
    if (name.empty()) throw std::invalid_argument("A user property needs a name");
    return Insert(platform, RecordKind::UserProperty, name, {{"value", value}}, timeUtc);
}

}  // namespace Sdk
