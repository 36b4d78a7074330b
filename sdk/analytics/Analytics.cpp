// The analytics service over the running engine's outbox, and the outbox's JSON lines; the
// same on the desktop (SQLite) and on the web (IndexedDB).
#include "sdk/analytics/AnalyticsOutbox.h"

#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace Sdk {

namespace {

// Logged events travel from LogEvent, which picks the time, to the outbox that Outbox returns,
// opened on first use and then shared across the process. The slot holding it is a function-local
// static, and OutboxMutex must be held while touching it. AnalyticsEventToJsonLine works apart
// from that path, turning an event into one line of text with the help of IsoUtc.
std::string IsoUtc(std::chrono::system_clock::time_point time) {
    const std::int64_t millis = ToUnixMillis(time);
    std::int64_t seconds = millis / 1000;
    std::int64_t fraction = millis % 1000;
    // Integer division truncates toward zero, so a time before 1970 leaves a negative remainder.
    // For -1 ms, seconds 0 and fraction -1 become -1 and 999, printed as 23:59:59.999.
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

std::mutex& OutboxMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<AnalyticsOutbox>& OutboxSlot() {
    static std::shared_ptr<AnalyticsOutbox> outbox;
    return outbox;
}
}  // namespace

std::shared_ptr<AnalyticsOutbox> Analytics::Outbox() {
    const std::filesystem::path file = Eng::Application::PersistentDataPath() / AnalyticsOutbox::FileName;
    std::lock_guard lock(OutboxMutex());
    std::shared_ptr<AnalyticsOutbox>& slot = OutboxSlot();
    // A changed data path swaps the outbox, and earlier holders keep the old one alive. If opening
    // throws, the slot stays as it was.
    if (slot == nullptr || slot->file() != file) slot = std::make_shared<AnalyticsOutbox>(file);
    return slot;
}

void Analytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    Eng::Engine* engine = Eng::Engine::TryCurrent();
    const auto now = engine != nullptr ? engine->clock().UtcNow() : std::chrono::system_clock::now();
    Outbox()->LogEvent(name, parameters, now);
}

std::string AnalyticsEventToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = event.id;
    json["name"] = event.name;
    json["time"] = IsoUtc(event.timeUtc);
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& parameter : event.parameters) {
        // A repeated parameter name overwrites the earlier value.
        std::visit([&](const auto& value) { parameters[parameter.name] = value; }, parameter.value);
    }
    json["parameters"] = std::move(parameters);
    // Invalid UTF-8 is replaced instead of throwing.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Sdk
