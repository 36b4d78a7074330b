// The game's splash view: shown and removed by switching its object on and off.
#pragma once

#include "src/core/scenes/SplashView.h"

namespace Halvren::Flow {

// NOTE: neither Show nor Remove uses the duration or ever calls onComplete; callers must not
// wait for it.
class SimpleSplash : public SplashView {
public:
    void Show(std::function<void()> onComplete, float duration) override;
    void Remove(std::function<void()> onComplete, float duration) override;
};

}  // namespace Halvren::Flow
