// The shared part of the faders that slide a window along one local axis.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "src/ui/UiFader.h"

namespace Vorn::Ui {

// Fade in: from its place moved by `delta` back to its place over `duration`. Fade out: moved
// by `delta` over `duration`, then put back where it was (world position) and finished.
// `delta` is negated when the fader wakes unless `invert` is set, so by default the window
// comes from the negative side (below, or the left) and leaves towards it. A fade started
// while another runs replaces it: the window first returns to the place the running fade
// would have left it at.
class SlideFader : public UiFader {
public:
    bool invert = false;
    float duration = 0.2f;
    int delta = 0;

    void FadeIn(Finished onFinished) override;
    void FadeOut(Finished onFinished) override;
    void Awake() override;

protected:
    explicit SlideFader(int axis) : axis_(axis) {}

private:
    void SettleRunningFade();

    int axis_;
    Eng::Tween running_;
    Eng::Vec3 settleLocal_{0.0f};
    std::optional<Eng::Vec3> settleWorld_;
};

// Slides on local Y.
class BottomUpFader : public SlideFader {
public:
    BottomUpFader() : SlideFader(1) {}
};

// Slides on local X.
class RightLeftFader : public SlideFader {
public:
    RightLeftFader() : SlideFader(0) {}
};

}  // namespace Vorn::Ui
