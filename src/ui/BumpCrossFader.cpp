// Bump-in and cross-fade-out.
#include "src/ui/BumpCrossFader.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"

namespace Vorn::Ui {

// Pops an object in and fades it out with two tweens, one on its scale and one on its group's
// opacity. Awake records the resting size that both fades scale from, so it has to run before them
// and while the object has its normal scale. Each fade stops both tweens first, so that an old one
// can't write over the new one.
void BumpCrossFader::Awake() {
    size_ = transform().localScale();
    Eng::CanvasGroup* g = GetComponent<Eng::CanvasGroup>();
    if (!g) g = &gameObject().AddComponent<Eng::CanvasGroup>();
    group_ = g;
}

void BumpCrossFader::StopRunning() {
    scaling_.Kill();
    fading_.Kill();
}

void BumpCrossFader::FadeIn(Finished onFinished) {
    StopRunning();
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    Eng::Transform& t = transform();
    // With a size of 1 and the default scale of 0.8, the growth starts at 0.8 and ends at 1.
    t.SetLocalScale(size_ * scale_);
    Eng::Ref<BumpCrossFader> self(this);
    scaling_ = Eng::Tweens::Scale(t, size_, time_)
                   .From(size_ * scale_)
                   .SetEase(Eng::Ease::OutBack)
                   .OnComplete([self, onFinished = std::move(onFinished)] {
                       // Completion hangs on the growth because it is never the shorter tween:
                       // time_ is at least 0.1 s, the length of the opacity fade.
                       if (self.IsAlive() && onFinished) onFinished();
                   });
    if (Eng::CanvasGroup* g = group_.Get()) {
        g->SetAlpha(0.0f);
        fading_ = Eng::Tweens::Fade(*g, 1.0f, kFadeInAlphaTime).From(0.0f);
    }
}

void BumpCrossFader::FadeOut(Finished onFinished) {
    if (!IsAlive() || gameObject().destroyed()) return;
    StopRunning();
    // The object is left at 0.9 of its size with zero opacity; the next FadeIn sets both again.
    scaling_ = Eng::Tweens::Scale(transform(), size_ * kFadeOutScale, kFadeOutTime);
    Eng::CanvasGroup* g = group_.Get();
    if (!g) {
        // Without its group (someone removed it) the shrink alone ends the fade.
        Eng::Ref<BumpCrossFader> self(this);
        scaling_.OnComplete([self, onFinished = std::move(onFinished)] {
            if (self.IsAlive() && onFinished) onFinished();
        });
        return;
    }
    Eng::Ref<BumpCrossFader> self(this);
    fading_ = Eng::Tweens::Fade(*g, 0.0f, kFadeOutTime).From(1.0f).OnComplete(
        [self, onFinished = std::move(onFinished)] {
            if (self.IsAlive() && onFinished) onFinished();
        });
}

}  // namespace Vorn::Ui
