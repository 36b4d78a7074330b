// Finding the splash view and forwarding to it.
#include "src/core/scenes/Splash.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace Halvren::Flow {

// Keeps a reference to the scene's splash view and forwards show and remove requests to it. Init
// must succeed first, since a failed search throws before view_ is assigned. Later requests go
// through CheckedView, which tests again that the view still lives.
void Splash::Init() {
    SplashView* view = Eng::Engine::Current().scenes().FindObjectOfType<SplashView>(true);
    if (!view) throw std::runtime_error("No SplashView found in the open scenes");
    view_ = Eng::Ref<SplashView>(view);
    view->Init();
}

SplashView& Splash::CheckedView() const {
    if (!view_.IsAlive()) throw std::runtime_error("The splash view is not initialized or was destroyed");
    return *view_;
}

void Splash::Show(std::function<void()> onComplete, float duration) { CheckedView().Show(std::move(onComplete), duration); }

void Splash::Remove(std::function<void()> onComplete, float duration) {
    CheckedView().Remove(std::move(onComplete), duration);
}

// The empty callback means the caller gets no notice of completion.
void Splash::Show(float duration) { Show([] {}, duration); }

void Splash::Remove(float duration) { Remove([] {}, duration); }

}  // namespace Halvren::Flow
