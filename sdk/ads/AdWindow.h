// The full-screen window in which the ad-mediation stand-in plays an ad: a countdown, a close
// control, and the ad itself as a tap target.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sdk/ads/MediationSdk.h"

namespace Eng {
class Text;
}

namespace Sdk::Ads {

// On the root of its own canvas, above every window of the game, kept across scene loads.
// It counts the ad's time on the engine's clock, whatever the game's time scale (the game is
// paused behind an ad on a device). What the viewer does is reported through the callbacks;
// the window destroys itself when it is closed. Main thread.
class AdWindow : public Eng::Component {
public:
    struct Callbacks {
        std::function<void()> clicked;
        // A rewarded ad reached its end.
        std::function<void()> rewardEarned;
        // `rewardPending`: the end was reached but the reward is reported after the close.
        std::function<void(bool rewardPending)> closed;
    };

    // Builds the window for `ad` lasting `seconds`; `script` acts for the viewer when given.
    static AdWindow& Open(const AdInfo& ad, double seconds, std::optional<ShowScript> script,
                          Callbacks callbacks);

    void Update() override;

    // The viewer's close control and a tap on the ad.
    void Close();
    void Click();

    const AdInfo& ad() const { return ad_; }
    bool ended() const { return ended_; }
    // The countdown's text, as shown.
    std::string CountdownText() const;

private:
    void Refresh();

    AdInfo ad_;
    double seconds_ = 0.0;
    double elapsed_ = 0.0;
    std::optional<ShowScript> script_;
    Callbacks callbacks_;
    bool ended_ = false;
    bool closed_ = false;
    Eng::Ref<Eng::Text> countdown_;
};

}  // namespace Sdk::Ads
