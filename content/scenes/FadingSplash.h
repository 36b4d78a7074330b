// The game's splash: shown from the first frame, and faded into the game once it is ready.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/ui/CanvasGroup.h"
#include "src/core/scenes/SimpleSplash.h"
#include "src/ui/IWindowsChecker.h"

namespace Mobrush::Content {

// On the splash panel of the loader scene (which needs a CanvasGroup, added when it wakes). A
// SimpleSplash that takes its time: Show() activates it. Remove(onComplete, duration) does not hide it at once: the splash stays
// until it has been up for kMinimumSeconds and the game is ready to be seen (the first window,
// the home screen, is open), then fades out over `duration` seconds while growing a little,
// deactivates its object and calls `onComplete`. Should the game never open a window, it
// fades `readyTimeout` seconds after Remove all the same, so a broken level cannot hide the
// game behind the splash. Once the game is ready the splash lets taps through to it. Times
// are real (unscaled) seconds. Remove twice keeps the first.
class FadingSplash : public Halvren::Flow::SimpleSplash, public Eng::IInjectable {
public:
    static constexpr float kMinimumSeconds = 0.6f;
    float readyTimeout = 4.0f;

    void Inject(Eng::Injector& injector) override;
    void Awake() override;
    void Update() override;
    void Show(std::function<void()> onComplete, float duration) override;
    void Remove(std::function<void()> onComplete, float duration) override;

    // What it is doing, for tests: shown and waiting, fading, or gone.
    bool removing() const { return removing_; }
    bool fading() const { return fading_; }
    float shownSeconds() const { return shown_; }

private:
    bool GameReady() const;

    std::shared_ptr<Vorn::Ui::IWindowsChecker> windows_;
    Eng::Ref<Eng::CanvasGroup> group_;
    std::function<void()> onRemoved_;
    float shown_ = 0.0f;       // seconds since it was shown
    float waited_ = 0.0f;      // seconds since Remove
    float fadeDuration_ = 0.0f;
    float faded_ = 0.0f;       // seconds into the fade
    bool removing_ = false;
    bool fading_ = false;
};

}  // namespace Mobrush::Content
