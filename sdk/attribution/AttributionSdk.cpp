// The attribution service's stand-in.
#include "sdk/attribution/AttributionSdk.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsOutbox.h"

namespace Sdk::Attribution {

namespace {

using Json = nlohmann::ordered_json;

// The service's date-time form: "2024-05-01 12:00:00.000" (UTC).
std::string ServiceTime(std::chrono::system_clock::time_point time) {
    // Splits the time into whole seconds for the calendar fields and a rest for the last three
    // digits: 1714564800250 ms gives 1714564800 s and 250, printed as "2024-05-01 12:00:00.250".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d.%03d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(millis % 1000));
    return text;
}

// What Start needs to know about the data folder: whether this run created the install, and when
// it was installed, in ServiceTime's form.
struct Install {
    bool firstLaunch = false;
    std::string installTime;
};

// The install of this data folder: remembered on the first Start, read on the later ones. A
// marker that cannot be read counts as a new install and is written again.
Install RememberInstall(const std::filesystem::path& folder,
                        std::chrono::system_clock::time_point now) {
    const std::filesystem::path file = folder / AttributionSdk::InstallFileName;
    // When no text comes back, the damage warning is skipped and the folder simply counts as a new
    // install.
    if (auto text = Eng::Files::ReadAll(file)) {
        try {
            Json json = Json::parse(*text);
            // Valid JSON of the wrong shape, such as [] or a numeric install_time, falls through
            // to the warning just as a parse error does.
            if (json.is_object() && json.contains("install_time") &&
                json["install_time"].is_string()) {
                // The stored text is returned unchanged, so the install time stays that of the
                // first launch however often the SDK starts.
                return {false, json["install_time"].get<std::string>()};
            }
        } catch (const Json::exception&) {
        }
        Eng::Log::Warning("[Attribution] the install marker " + file.string() +
                          " is damaged; counting a new install");
    }
    Install install{true, ServiceTime(now)};
    // A failed write is only logged, and this run still reports a first launch. With no marker
    // left behind, the next run would count as a new install again.
    try {
        Eng::Files::SafeWrite(file, Json{{"install_time", install.installTime}}.dump());
    } catch (const std::exception& error) {
        Eng::Log::Warning(std::string("[Attribution] the install could not be remembered: ") +
                          error.what());
    }
    return install;
}

}  // namespace

// State shared between the SDK object, which owns it, and the delayed callback, which holds it
// weakly. The mutex guards the plain fields and the journal; the dispatcher is called outside it.
struct AttributionSdk::Core {
    mutable std::mutex mutex;
    std::string developerKey;
    std::string appId;
    std::shared_ptr<IConversionListener> listener;
    bool debugLogging = false;
    bool started = false;
    std::string currencyCode;
    double conversionDelay = 1.0;
    std::vector<std::string> journal;
    CallbackDispatcher dispatcher;

    void Record(std::string line) {
        std::lock_guard lock(mutex);
        journal.push_back(std::move(line));
    }
};

AttributionSdk::AttributionSdk() : core_(std::make_shared<Core>()) {}
AttributionSdk::~AttributionSdk() = default;

void AttributionSdk::SetDebugLogging(bool enabled) {
    std::lock_guard lock(core_->mutex);
    core_->debugLogging = enabled;
    core_->journal.push_back(std::string("debug logging ") + (enabled ? "on" : "off"));
}

// Replaces all three settings at once. The callback looks up the listener when it fires, so an
// Init between Start and the callback decides who receives the answer.
void AttributionSdk::Init(std::string developerKey, std::string appId,
                          std::shared_ptr<IConversionListener> listener) {
    std::lock_guard lock(core_->mutex);
    core_->developerKey = std::move(developerKey);
    core_->appId = std::move(appId);
    core_->listener = std::move(listener);
    // Reads the stored app id because the parameter has already been moved from.
    core_->journal.push_back("init app id " + core_->appId);
}

void AttributionSdk::Start() {
    {
        std::lock_guard lock(core_->mutex);
        core_->journal.push_back("start");
        // Tested before the started flag is set, so a Start refused here can be repeated after
        // Init. The refused call still leaves its "start" in the journal.
        if (core_->developerKey.empty()) {
            Eng::Log::Error(
                "[Attribution] Start was called without a developer key; call Init with one first");
            return;
        }
        if (core_->started) return;
        // Testing and setting the flag under one lock lets a single caller through, so the
        // conversion answer is queued once. The lock ends here to keep the file work below outside
        // it.
        core_->started = true;
    }
    const Install install = RememberInstall(Eng::Application::PersistentDataPath(), OutboxNow());

    // What the service answers with for this install: success with a JSON object, or a failure.
    bool success = true;
    std::string payload;
    // An unset or empty variable selects the organic answer; otherwise the named file decides
    // between success and failure.
    const char* file = std::getenv(ConversionFileVariable);
    if (file != nullptr && *file != '\0') {
        std::optional<std::string> text = Eng::Files::ReadAll(file);
        if (!text) {
            success = false;
            payload = std::string("The conversion data file ") + file + " cannot be read";
        } else {
            try {
                Json json = Json::parse(*text);
                if (!json.is_object()) {
                    success = false;
                    payload = std::string("The conversion data file ") + file +
                              " does not hold a JSON object";
                } else {
                    // Values in the file win and only missing ones are filled in:
                    // {"is_first_launch":false} stays false even in a fresh folder and gains just
                    // install_time.
                    if (!json.contains("is_first_launch"))
                        json["is_first_launch"] = install.firstLaunch;
                    if (!json.contains("install_time")) json["install_time"] = install.installTime;
                    payload = json.dump();
                }
            } catch (const Json::exception& error) {
                success = false;
                payload = std::string("The conversion data file ") + file +
                          " is not valid JSON: " + error.what();
            }
        }
    } else {
        Json organic = {{"af_status", "Organic"},
                        {"af_message", "organic install"},
                        {"is_first_launch", install.firstLaunch},
                        {"install_time", install.installTime}};
        payload = organic.dump();
    }

    double delay = 0.0;
    {
        std::lock_guard lock(core_->mutex);
        delay = core_->conversionDelay;
    }
    // A strong pointer in the queued job would keep Core, and the dispatcher inside it, alive
    // after the SDK is destroyed. With a weak one the job finds nothing and returns.
    std::weak_ptr<Core> weak = core_;
    core_->dispatcher.After(delay, Eng::Job([weak, success, payload] {
                                auto core = weak.lock();
                                if (!core) return;
                                std::shared_ptr<IConversionListener> listener;
                                {
                                    std::lock_guard lock(core->mutex);
                                    // Copied under the lock and called after it is released. The
                                    // mutex is not recursive, so a listener calling back into the
                                    // SDK, for example SendEvent, would otherwise deadlock.
                                    listener = core->listener;
                                    core->journal.push_back(success
                                                                ? "callback ConversionDataReceived"
                                                                : "callback ConversionDataFailed");
                                }
                                // Without a listener the answer is dropped, though the journal
                                // already shows the callback.
                                if (!listener) return;
                                if (success)
                                    listener->ConversionDataReceived(payload);
                                else
                                    listener->ConversionDataFailed(payload);
                            }));
}

bool AttributionSdk::IsStarted() const {
    std::lock_guard lock(core_->mutex);
    return core_->started;
}

// Journals the event even when it is then dropped for want of Start. After Start the values are
// stored as text parameters in the given order, and an empty name makes the outbox throw
// std::invalid_argument.
void AttributionSdk::SendEvent(const std::string& name,
                               const std::vector<std::pair<std::string, std::string>>& values) {
    bool debugLogging = false;
    {
        std::lock_guard lock(core_->mutex);
        core_->journal.push_back("event " + name);
        if (!core_->started) {
            Eng::Log::Warning("[Attribution] the event " + name +
                              " was dropped: the SDK has not started");
            return;
        }
        // Copied so that the outbox write and the log line run without holding the lock.
        debugLogging = core_->debugLogging;
    }
    std::vector<AnalyticsParameter> parameters;
    parameters.reserve(values.size());
    for (const auto& [key, value] : values) parameters.push_back({key, value});
    CurrentOutbox()->LogEvent(PlatformName, name, parameters, OutboxNow());
    if (debugLogging) Log("sendEvent", name + " with " + std::to_string(values.size()) + " values");
}

void AttributionSdk::SetCurrencyCode(std::string code) {
    std::lock_guard lock(core_->mutex);
    // The journal line must come before the move, which may leave code empty.
    core_->journal.push_back("currency " + code);
    core_->currencyCode = std::move(code);
}

std::string AttributionSdk::CurrencyCode() const {
    std::lock_guard lock(core_->mutex);
    return core_->currencyCode;
}

void AttributionSdk::Log(const std::string& method, const std::string& text) {
    Eng::Log::Info("[Attribution] " + method + ": " + text);
}

void AttributionSdk::SetCallbackMode(CallbackMode mode) {
    core_->dispatcher.SetMode(mode);
}

// Start reads the delay once when it queues the callback, so a later change does not shift one
// already waiting.
void AttributionSdk::SetConversionDelay(double seconds) {
    std::lock_guard lock(core_->mutex);
    core_->conversionDelay = seconds;
}

// Returns a copy, so the caller can walk it while other calls keep adding lines.
std::vector<std::string> AttributionSdk::Journal() const {
    std::lock_guard lock(core_->mutex);
    return core_->journal;
}

}  // namespace Sdk::Attribution
