// The contract of the components that animate a window in and out.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Vorn::Ui {

// A window asks its fader to fade and goes on when the fader calls `onFinished` (which may be
// empty). A fader may call it within the call (no animation) or on a later frame; it never
// calls it after the fader itself was destroyed.
class UiFader : public Eng::Component {
public:
    using Finished = std::function<void()>;
    virtual void FadeIn(Finished onFinished) = 0;
    virtual void FadeOut(Finished onFinished) = 0;
};

}  // namespace Vorn::Ui
