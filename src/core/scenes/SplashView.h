// The scene side of the splash screen.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Halvren::Flow {

// Exactly one is reachable in the open scenes when the start sequence begins.
class SplashView : public Eng::Component {
public:
    virtual void Init() {}
    virtual void Show(std::function<void()> onComplete, float duration) = 0;
    virtual void Remove(std::function<void()> onComplete, float duration) = 0;
};

}  // namespace Halvren::Flow
