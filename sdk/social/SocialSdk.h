// The social service's stand-in: app id from its settings asset, an initialisation that
// completes later, the signed-in user's access token, and app events recorded in the
// analytics outbox. Nothing is sent anywhere.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsOutbox.h"
#include "sdk/support/CallbackThread.h"

namespace Sdk::Social {

struct AccessToken {
    std::string userId;
};

// The calls are made on the main thread (events go to the outbox of the running engine's data
// folder). Thread-safe.
class SocialSdk {
public:
    static constexpr const char* PlatformName = "facebook";
    // The settings asset: {"AppId": "<digits>"}.
    static constexpr const char* SettingsPath = "Settings/FacebookSettings";
    // The event an activation records.
    static constexpr const char* ActivateAppEvent = "fb_mobile_activate_app";

    // The app id of the settings asset (none when the asset or its id is missing).
    SocialSdk();
    explicit SocialSdk(std::string appId);
    ~SocialSdk();
    SocialSdk(const SocialSdk&) = delete;
    SocialSdk& operator=(const SocialSdk&) = delete;

    // An app id is a non-empty string of digits.
    bool IsAppIdValid() const;
    bool IsInitialized() const;
    // Completes a moment later (engine clock) on the service's thread: the SDK is then
    // initialised when the app id is valid, and `onInitComplete` runs either way. A call while
    // an initialisation is under way only adds its callback.
    void Init(std::function<void()> onInitComplete);
    // Records the activation event. Ignored before the SDK is initialised.
    void ActivateApp();
    // The signed-in user's token, if any.
    std::optional<AccessToken> CurrentAccessToken() const;
    // Records an app event; `valueToSum` as the parameter "_valueToSum" when given. Ignored
    // with a warning before the SDK is initialised.
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const std::vector<AnalyticsParameter>& parameters);

    // --- test seam ----------------------------------------------------------------------
    void SetCallbackMode(CallbackMode mode);
    void SetInitDelay(double seconds);
    // Signs a user in (or out with none), as the service's login would.
    void SetAccessToken(std::optional<AccessToken> token);
    std::vector<std::string> Journal() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace Sdk::Social
