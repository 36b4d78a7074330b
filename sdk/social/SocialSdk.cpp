// The social service's stand-in.
#include "sdk/social/SocialSdk.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Sdk::Social {

namespace {

// Simulates a social SDK inside the process: initialisation completes after a delay, a token is
// set by hand, and app events go to the analytics outbox. All state sits in one shared Core,
// guarded by its mutex except for the dispatcher, which is called without that lock. Init queues a
// completion job, and until that job has run with a valid app id, events reach only the journal.
// The lock is released before callbacks or the outbox are called.
std::string AppIdOfSettings() {
    try {
        std::optional<nlohmann::json> json = Eng::Resources::LoadJson(SocialSdk::SettingsPath);
        if (json && json->is_object()) {
            auto it = json->find("AppId");
            // Only a JSON string counts: {"AppId": 123} yields the empty id, just as a missing key
            // does.
            if (it != json->end() && it->is_string()) return it->get<std::string>();
        }
    } catch (const std::exception& error) {
        Eng::Log::Warning(std::string("[Social] the settings are not valid JSON: ") + error.what());
    }
    return {};
}

}  // namespace

struct SocialSdk::Core {
    mutable std::mutex mutex;
    std::string appId;
    bool initializing = false;
    bool initialized = false;
    double initDelay = 0.5;
    // Callbacks waiting for the current initialisation; the completion job takes them all at once.
    std::vector<std::function<void()>> pendingCallbacks;
    std::optional<AccessToken> token;
    std::vector<std::string> journal;
    CallbackDispatcher dispatcher;
};

SocialSdk::SocialSdk() : SocialSdk(AppIdOfSettings()) {}

SocialSdk::SocialSdk(std::string appId) : core_(std::make_shared<Core>()) {
    core_->appId = std::move(appId);
}

SocialSdk::~SocialSdk() = default;

bool SocialSdk::IsAppIdValid() const {
    std::lock_guard lock(core_->mutex);
    const std::string& id = core_->appId;
    // The empty check is needed because all_of is true for an empty range.
    return !id.empty() &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool SocialSdk::IsInitialized() const {
    std::lock_guard lock(core_->mutex);
    return core_->initialized;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    // Must run before the lock below: IsAppIdValid takes the same non-recursive mutex.
    const bool valid = IsAppIdValid();
    double delay = 0.0;
    {
        std::lock_guard lock(core_->mutex);
        core_->journal.push_back("init");
        if (onInitComplete) core_->pendingCallbacks.push_back(std::move(onInitComplete));
        // The callback queued above is run by the job already scheduled, whose delay is not
        // restarted.
        if (core_->initializing) return;
        core_->initializing = true;
        delay = core_->initDelay;
    }
    if (!valid) Eng::Log::Warning("[Social] the app id is not valid; the SDK will not initialize");
    // The job holds a weak reference because Core owns the dispatcher; if the SDK is destroyed
    // first, the job does nothing.
    std::weak_ptr<Core> weak = core_;
    core_->dispatcher.After(delay, Eng::Job([weak, valid] {
                                auto core = weak.lock();
                                if (!core) return;
                                std::vector<std::function<void()>> callbacks;
                                {
                                    std::lock_guard lock(core->mutex);
                                    core->initializing = false;
                                    core->initialized = core->initialized || valid;
                                    // Emptying the queue makes each callback run once. A callback
                                    // that calls Init again starts a new round, since initializing
                                    // is already false.
                                    callbacks.swap(core->pendingCallbacks);
                                    core->journal.push_back("callback init complete");
                                }
                                for (auto& callback : callbacks) callback();
                            }));
}

void SocialSdk::ActivateApp() {
    {
        std::lock_guard lock(core_->mutex);
        core_->journal.push_back("activate app");
        if (!core_->initialized) return;
    }
    CurrentOutbox()->LogEvent(PlatformName, ActivateAppEvent, {}, OutboxNow());
}

std::optional<AccessToken> SocialSdk::CurrentAccessToken() const {
    std::lock_guard lock(core_->mutex);
    return core_->token;
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                            const std::vector<AnalyticsParameter>& parameters) {
    {
        std::lock_guard lock(core_->mutex);
        core_->journal.push_back("app event " + name);
        if (!core_->initialized) {
            Eng::Log::Warning("[Social] the app event " + name +
                              " was dropped: the SDK is not initialized");
            return;
        }
    }
    std::vector<AnalyticsParameter> recorded = parameters;
    // Tests presence, not value, so 0.0 is recorded too; it follows the caller's parameters.
    if (valueToSum) recorded.push_back({"_valueToSum", *valueToSum});
    CurrentOutbox()->LogEvent(PlatformName, name, recorded, OutboxNow());
}

void SocialSdk::SetCallbackMode(CallbackMode mode) {
    core_->dispatcher.SetMode(mode);
}

void SocialSdk::SetInitDelay(double seconds) {
    std::lock_guard lock(core_->mutex);
    // Read when a round starts, so a pending initialisation keeps its old delay.
    core_->initDelay = seconds;
}

void SocialSdk::SetAccessToken(std::optional<AccessToken> token) {
    std::lock_guard lock(core_->mutex);
    core_->journal.push_back(token ? "signed in" : "signed out");
    core_->token = std::move(token);
}

std::vector<std::string> SocialSdk::Journal() const {
    std::lock_guard lock(core_->mutex);
    return core_->journal;
}

}  // namespace Sdk::Social
