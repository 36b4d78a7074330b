// The full-screen window in which the ad-mediation stand-in plays an ad.
#include "sdk/ads/AdWindow.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Sdk::Ads {

namespace {

// Above the game's windows and its splash.
constexpr int kAdSortingOrder = 5000;
const Eng::Color kBackdrop{0.08f, 0.09f, 0.12f, 1.0f};
const Eng::Color kPanel{0.95f, 0.62f, 0.12f, 1.0f};
const Eng::Color kCloseButton{1.0f, 1.0f, 1.0f, 0.9f};

// The anchors are fractions of the parent's rectangle, so labels keep their share of the panel at
// any screen size. The returned reference lets a caller chain further styling or keep the label.
Eng::Text& AddLabel(Eng::GameObject& parent, const char* name, const std::string& text, float size,
                    Eng::Vec2 anchorMin, Eng::Vec2 anchorMax,
                    const Eng::Color& color = Eng::Color::White()) {
    Eng::GameObject& object = Eng::GameObject::Create(name, parent);
    Eng::RectTransform& rect = object.AddComponent<Eng::RectTransform>();
    rect.Stretch(anchorMin, anchorMax);
    Eng::Text& label = object.AddComponent<Eng::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(Eng::TextAnchor::MiddleCenter);
    return label;
}

// Anything that is not Rewarded, a Banner included, is named as an interstitial.
std::string FormatName(AdFormat format) {
    return format == AdFormat::Rewarded ? "Rewarded ad" : "Interstitial ad";
}

}  // namespace

// Builds the object tree first and adds the AdWindow component last, once the countdown label and
// both buttons it needs exist. The final Refresh fills the countdown, so the window never waits
// for its first Update to show a text.
AdWindow& AdWindow::Open(const AdInfo& ad, double seconds, std::optional<ShowScript> script,
                         Callbacks callbacks) {
    Eng::GameObject& root = Eng::GameObject::Create("MediationAdWindow");
    root.AddComponent<Eng::RectTransform>();
    Eng::Canvas& canvas = root.AddComponent<Eng::Canvas>();
    canvas.SetSortingOrder(kAdSortingOrder);
    canvas.SetReferenceResolution({1080.0f, 1920.0f});
    canvas.SetMatchWidthOrHeight(0.5f);

    // The ad itself: the whole screen is its tap target.
    Eng::GameObject& body = Eng::GameObject::Create("Ad", root);
    body.AddComponent<Eng::RectTransform>().Stretch();
    body.AddComponent<Eng::Image>().SetColor(kBackdrop);
    Eng::Button& bodyButton = body.AddComponent<Eng::Button>();

    Eng::GameObject& panel = Eng::GameObject::Create("Creative", body);
    Eng::RectTransform& panelRect = panel.AddComponent<Eng::RectTransform>();
    // On the 1080 x 1920 reference screen this is 864 wide and 576 high, centred.
    panelRect.Stretch({0.1f, 0.35f}, {0.9f, 0.65f});
    Eng::Image& creative = panel.AddComponent<Eng::Image>();
    creative.SetColor(kPanel);
    // Taps go through to the ad's own target below.
    creative.SetRaycastTarget(false);
    AddLabel(panel, "Title", "Test ad", 110.0f, {0.0f, 0.55f}, {1.0f, 0.95f})
        .SetFontStyle(Eng::FontStyle::Bold);
    // An empty placement also drops the " at ", giving "Rewarded ad" rather than "Rewarded ad at
    // ".
    AddLabel(panel, "Details",
             FormatName(ad.format) + (ad.placement.empty() ? "" : " at " + ad.placement), 48.0f,
             {0.0f, 0.3f}, {1.0f, 0.55f});
    AddLabel(panel, "Network", ad.networkName + " " + ad.creativeId, 36.0f, {0.0f, 0.05f},
             {1.0f, 0.3f});

    Eng::Text& countdown = AddLabel(body, "Countdown", "", 56.0f, {0.0f, 0.2f}, {1.0f, 0.3f});

    Eng::GameObject& close = Eng::GameObject::Create("Close", root);
    Eng::RectTransform& closeRect = close.AddComponent<Eng::RectTransform>();
    // Anchors and pivot share the top right corner, so the negative offsets move the square
    // inwards: 40 units from the right edge and 80 from the top.
    closeRect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    closeRect.SetPivot({1.0f, 1.0f});
    closeRect.SetSizeDelta({120.0f, 120.0f});
    closeRect.SetAnchoredPosition({-40.0f, -80.0f});
    close.AddComponent<Eng::Image>().SetColor(kCloseButton);
    Eng::Button& closeButton = close.AddComponent<Eng::Button>();
    AddLabel(close, "Label", "X", 72.0f, {0.0f, 0.0f}, {1.0f, 1.0f}, Eng::Color::Black())
        .SetFontStyle(Eng::FontStyle::Bold);

    AdWindow& window = root.AddComponent<AdWindow>();
    window.ad_ = ad;
    window.seconds_ = seconds;
    window.script_ = script;
    window.callbacks_ = std::move(callbacks);
    window.countdown_ = countdown;
    // The buttons die with the window, so their listeners never outlive it.
    bodyButton.onClick().AddListener([&window] { window.Click(); });
    closeButton.onClick().AddListener([&window] { window.Close(); });
    Eng::DontDestroyOnLoad(root);
    window.Refresh();
    return window;
}

// Advances the clock, reports the end of the ad once, then lets a script close the window. For a 5
// second rewarded ad with CloseAfter at 2 seconds, Close runs while ended_ is still false, so no
// reward is reported.
void AdWindow::Update() {
    if (closed_) return;
    elapsed_ += Eng::Time::unscaledDeltaTime();
    // ended_ latches, so the reward is reported once however long the window then stays open.
    if (!ended_ && elapsed_ >= seconds_) {
        ended_ = true;
        const bool rewardAfterClose = script_ &&
                                      script_->kind == ShowScript::Kind::HiddenBeforeReward &&
                                      ad_.format == AdFormat::Rewarded;
        if (rewardAfterClose) {
            // Set before the callback, so a Close or Click made from inside it does nothing.
            // rewardEarned is skipped here; closed(true) passes the duty of reporting the reward
            // to the receiver.
            closed_ = true;
            if (callbacks_.closed) callbacks_.closed(true);
            Eng::Destroy(gameObject());
            return;
        }
        if (ad_.format == AdFormat::Rewarded && callbacks_.rewardEarned) callbacks_.rewardEarned();
    }
    Refresh();
    if (!script_) return;
    // HiddenBeforeReward gets this far with ended_ set only for an ad that is not rewarded, where
    // it acts like WatchToEnd.
    const bool closeNow =
        (script_->kind == ShowScript::Kind::WatchToEnd && ended_) ||
        (script_->kind == ShowScript::Kind::HiddenBeforeReward && ended_) ||
        (script_->kind == ShowScript::Kind::CloseAfter && elapsed_ >= script_->closeAfterSeconds);
    if (closeNow) Close();
}

// Repeated calls do nothing. It passes false because no reward is still owed: Update has already
// reported it, or the ad was closed before its end.
void AdWindow::Close() {
    if (closed_) return;
    closed_ = true;
    if (callbacks_.closed) callbacks_.closed(false);
    Eng::Destroy(gameObject());
}

// A tap leaves the ad running, and each tap before the close is reported.
void AdWindow::Click() {
    if (!closed_ && callbacks_.clicked) callbacks_.clicked();
}

std::string AdWindow::CountdownText() const {
    if (ended_)
        return ad_.format == AdFormat::Rewarded ? "Reward granted - close the ad"
                                                : "Ad finished - close it";
    // Rounded up so that a running ad does not read 0: with 4.2 seconds left it shows 5, with 0.3
    // left it shows 1.
    const int left = static_cast<int>(std::ceil(seconds_ - elapsed_));
    return (ad_.format == AdFormat::Rewarded ? "Reward in " : "Ad ends in ") +
           std::to_string(left) + " s";
}

void AdWindow::Refresh() {
    // The label is held by a Ref and may be gone, in which case there is nothing to update.
    if (Eng::Text* text = countdown_.Get()) text->SetText(CountdownText());
}

}  // namespace Sdk::Ads
