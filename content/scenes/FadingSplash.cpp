// The splash's wait and fade.
#include "content/scenes/FadingSplash.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Mobrush::Content {

void FadingSplash::Inject(Eng::Injector& injector) { windows_ = injector.TryResolve<Vorn::Ui::IWindowsChecker>(); }

void FadingSplash::Awake() {
    Eng::CanvasGroup* group = GetComponent<Eng::CanvasGroup>();
    if (!group) group = &gameObject().AddComponent<Eng::CanvasGroup>();
    group_ = group;
}

// With no windows checker resolved this stays false, and the wait then ends only by
// `readyTimeout`.
bool FadingSplash::GameReady() const { return windows_ && windows_->IsAnyWindowsOpened(); }

void FadingSplash::Show(std::function<void()>, float) {
    gameObject().SetActive(true);
    shown_ = 0.0f;
    removing_ = fading_ = false;
    if (Eng::CanvasGroup* g = group_.Get()) {
        g->SetAlpha(1.0f);
        g->SetBlocksRaycasts(true);
    }
    transform().SetLocalScale(Eng::kVec3One);
}

void FadingSplash::Remove(std::function<void()> onComplete, float duration) {
    if (removing_) return;
    removing_ = true;
    waited_ = 0.0f;
    // A negative duration counts as zero, which makes Update finish in the same frame the wait
    // ends.
    fadeDuration_ = std::max(0.0f, duration);
    onRemoved_ = std::move(onComplete);
}

void FadingSplash::Update() {
    const float dt = static_cast<float>(Eng::Time::unscaledDeltaTime());
    shown_ += dt;
    if (!removing_) return;
    if (!fading_) {
        waited_ += dt;
        const bool ready = GameReady();
        // A tap on the splash once the game is ready is meant for the game (a player who
        // knows the home screen taps through).
        if (ready)
            if (Eng::CanvasGroup* g = group_.Get()) g->SetBlocksRaycasts(false);
        // Both limits must pass: with Remove at 0.2 s and the game ready, the fade still starts at
        // 0.6 s. The frame that ends the wait goes on below with `faded_` at 0.
        if (shown_ < kMinimumSeconds || (!ready && waited_ < readyTimeout)) return;
        fading_ = true;
        faded_ = 0.0f;
        if (Eng::CanvasGroup* g = group_.Get()) g->SetBlocksRaycasts(false);
    } else {
        faded_ += dt;
    }
    const float t = fadeDuration_ > 0.0f ? std::clamp(faded_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    // Smoothstep, slow at both ends: a quarter of the way, t = 0.25 gives 0.156, so alpha is about
    // 0.84 and scale about 1.012.
    const float eased = t * t * (3.0f - 2.0f * t);
    if (Eng::CanvasGroup* g = group_.Get()) g->SetAlpha(1.0f - eased);
    transform().SetLocalScale(Eng::kVec3One * (1.0f + 0.08f * eased));
    if (t < 1.0f) return;
    removing_ = fading_ = false;
    gameObject().SetActive(false);
    // Called last, from a local: the flags are already cleared, so the callback can call Show or
    // Remove again without this frame undoing it.
    if (auto done = std::move(onRemoved_)) done();
}

}  // namespace Mobrush::Content
