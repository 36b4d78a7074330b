// The splash screen service: forwards to the one splash view of the open scenes.
#pragma once

#include "engine/core/Object.h"
#include "src/core/scenes/ISplash.h"
#include "src/core/scenes/SplashView.h"

namespace Halvren::Flow {

class Splash : public ISplash {
public:
    // Finds the splash view in the open scenes, keeps it and calls its Init. Throws when there
    // is none (the start sequence then stops at its first step).
    void Init() override;
    // Show and Remove throw when Init has not found a view, or the view is gone.
    void Show(std::function<void()> onComplete, float duration) override;
    void Remove(std::function<void()> onComplete, float duration) override;
    void Show(float duration);
    void Remove(float duration);

    const Eng::Ref<SplashView>& View() const { return view_; }

private:
    SplashView& CheckedView() const;

    Eng::Ref<SplashView> view_;
};

}  // namespace Halvren::Flow
