// The analytics outbox on the web: an IndexedDB database of the page, one record per event or
// user property, each written in its own committed transaction before the call returns.
#include "sdk/analytics/AnalyticsOutbox.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/browser/BrowserServices.h"

namespace Sdk {

namespace {

using Json = nlohmann::json;

// 64-bit integers travel as texts: JavaScript numbers hold 53 bits.
Json ToRecord(const std::string& platform, RecordKind kind, const std::string& name,
             const std::vector<AnalyticsParameter>& parameters, std::int64_t timeMs) {
    Json list = Json::array();
    for (const AnalyticsParameter& parameter : parameters) {
        if (const auto* text = std::get_if<std::string>(&parameter.value)) {
            list.push_back({parameter.name, "s", *text});
        } else if (const auto* real = std::get_if<double>(&parameter.value)) {
            // JSON has no NaN or infinity; SQLite would keep them, so they travel as texts.
            if (std::isfinite(*real)) list.push_back({parameter.name, "d", *real});
            else list.push_back({parameter.name, "dt", std::to_string(*real)});
        } else {
            list.push_back({parameter.name, "i", std::to_string(std::get<std::int64_t>(parameter.value))});
        }
    }
    return {{"platform", platform},
            {"kind", ToString(kind)},
            {"name", name},
            {"time", std::to_string(timeMs)},
            {"parameters", std::move(list)}};
}

AnalyticsEvent FromRecord(const Json& record) {
    AnalyticsEvent event;
    event.id = record.at("id").get<std::int64_t>();
    // Records stored before they carried a platform and a kind were the analytics service's events.
    event.platform = record.value("platform", std::string(AnalyticsOutbox::LegacyPlatform));
    event.kind = RecordKindFromString(record.value("kind", std::string()));
    event.name = record.at("name").get<std::string>();
    event.timeUtc = std::chrono::system_clock::time_point(std::chrono::milliseconds(std::stoll(record.at("time").get<std::string>())));
    for (const Json& entry : record.at("parameters")) {
        AnalyticsParameter parameter;
        parameter.name = entry.at(0).get<std::string>();
        const std::string type = entry.at(1).get<std::string>();
        if (type == "s") parameter.value = entry.at(2).get<std::string>();
        else if (type == "d") parameter.value = entry.at(2).get<double>();
        else if (type == "dt") parameter.value = std::stod(entry.at(2).get<std::string>());
        else parameter.value = static_cast<std::int64_t>(std::stoll(entry.at(2).get<std::string>()));
        event.parameters.push_back(std::move(parameter));
    }
    return event;
}

std::string Ask(Eng::Browser::Service service, Json params) {
    try {
        return Eng::Browser::Call(service, params.dump()).bytes;
    } catch (const Eng::Browser::ServiceError& e) {
        throw std::runtime_error(std::string("Analytics outbox: ") + e.what());
    }
}

std::string DatabaseName(const std::filesystem::path& file) { return "mobrush-outbox:" + file.lexically_normal().string(); }

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(const std::filesystem::path& file) : file_(file) {
    // Opens (and on first use creates) the database, so that a failure shows here as on the desktop.
    Ask(Eng::Browser::Service::OutboxCount, {{"db", DatabaseName(file_)}});
}

AnalyticsOutbox::~AnalyticsOutbox() = default;

std::int64_t AnalyticsOutbox::Insert(const std::string& platform, RecordKind kind, const std::string& name,
                                     const std::vector<AnalyticsParameter>& parameters,
                                     std::chrono::system_clock::time_point timeUtc) {
    if (platform.empty()) throw std::invalid_argument("An analytics record needs the name of its platform");
    std::lock_guard lock(mutex_);
    const std::string id =
        Ask(Eng::Browser::Service::OutboxAdd,
            {{"db", DatabaseName(file_)}, {"event", ToRecord(platform, kind, name, parameters, ToUnixMillis(timeUtc))}});
    return std::stoll(id);
}

std::vector<AnalyticsEvent> AnalyticsOutbox::ReadEvents(std::int64_t afterId, std::optional<std::size_t> limit) const {
    std::lock_guard lock(mutex_);
    const std::string text = Ask(Eng::Browser::Service::OutboxRead,
                                 {{"db", DatabaseName(file_)}, {"afterId", afterId},
                                  {"limit", limit ? static_cast<std::int64_t>(*limit) : -1}});
    std::vector<AnalyticsEvent> events;
    for (const Json& record : Json::parse(text)) events.push_back(FromRecord(record));
    return events;
}

void AnalyticsOutbox::RemoveUpTo(std::int64_t id) {
    std::lock_guard lock(mutex_);
    Ask(Eng::Browser::Service::OutboxRemoveUpTo, {{"db", DatabaseName(file_)}, {"id", id}});
}

// IndexedDB's key generator is not reset by deleting records, so ids keep rising, as in SQLite.
void AnalyticsOutbox::Clear() { RemoveUpTo(std::numeric_limits<std::int64_t>::max()); }

std::size_t AnalyticsOutbox::Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::stoull(Ask(Eng::Browser::Service::OutboxCount, {{"db", DatabaseName(file_)}})));
}

}  // namespace Sdk
