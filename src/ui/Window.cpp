// The open, hide and close sequence of windows.
#include "src/ui/Window.h"

#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/TypeName.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/DefaultFader.h"

namespace Vorn::Ui {

// Show, Hide and Close also go through EnsureFader, so whichever comes first makes the choice and
// the rest reuse it.
void Window::Awake() { EnsureFader(); }

UiFader* Window::EnsureFader() {
    // Chosen once; a fader destroyed later finishes nothing (its window is going away).
    if (faderChosen_) return fader_.Get();
    UiFader* found = GetComponent<UiFader>();
    if (!found) found = &gameObject().AddComponent<DefaultFader>();
    fader_ = found;
    // Kept apart from fader_, because a null fader_ alone could mean either not chosen yet or
    // destroyed since. The flag stops a window that is going away from being given a new fader.
    faderChosen_ = true;
    return found;
}

std::string Window::Describe() const {
    return gameObject().name() + " (" + Eng::TypeName(typeid(*this)) + ")";
}

void Window::Show() {
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    opening_.Invoke();
    // The fade may finish on a later frame, when the window may no longer exist, so the callback
    // looks it up again.
    Eng::Ref<Window> self(this);
    if (UiFader* fader = EnsureFader()) fader->FadeIn([self] {
        Window* w = self.Get();
        if (!w) return;
        // Cleared before the event, so Opened listeners and OnWindowOpened already see the window
        // as not hidden.
        w->IsHidden = false;
        w->opened_.Invoke();
        w->OnWindowOpened();
    });
}

void Window::Hide() {
    // Set as the fade starts, while Show clears it only when its fade ends, so after a Hide it
    // stays true until the next Show has fully faded in.
    IsHidden = true;
    Eng::Ref<Window> self(this);
    if (UiFader* fader = EnsureFader()) fader->FadeOut([self] {
        if (Window* w = self.Get()) w->gameObject().SetActive(false);
    });
}

void Window::Close() {
    // Once: a second tap on a closing window must not run its closing steps again (the home
    // window starts the level in them).
    if (IsStatic() || isClosing_ || !IsAlive() || gameObject().destroyed()) return;
    // Set before the hook and the event, so a Close called from either of them returns at the
    // check above.
    isClosing_ = true;
    BeforeClosing();
    // UiBuilder's listeners drop the window from the open list and destroy its background here,
    // before the fade-out begins.
    closing_.Invoke();
    Eng::Ref<Window> self(this);
    if (UiFader* fader = EnsureFader()) fader->FadeOut([self] {
        Window* w = self.Get();
        if (!w) return;
        w->closed_.Invoke();
        // A Closed listener may have destroyed the window, so the Ref is read again instead of
        // trusting w.
        if (Window* still = self.Get(); still && !still->gameObject().destroyed())
            Eng::Destroy(still->gameObject());
    });
}

void Window::ShowWithOptions(std::shared_ptr<IWindowOptions>) {
    Eng::Log::Error("Window " + Describe() + " can not parse any options, use Window<T> instead");
}

void Window::AnchorToPoint(const Eng::Vec3& worldPoint) {
    Eng::Camera* camera = Eng::Camera::main();
    if (!camera) return;
    const Eng::Vec3 screen = camera->WorldToScreenPoint(worldPoint);
    Eng::GameObject* parent = gameObject().parent();
    // The search starts at the parent, so a canvas on the window's own object is not the one used.
    Eng::Canvas* canvas = parent ? parent->GetComponentInParent<Eng::Canvas>() : nullptr;
    if (!canvas) return;
    canvas->UpdateLayout();
    const auto local = canvas->rectTransform().ScreenPointToLocalPoint({screen.x, screen.y});
    // When the screen point has no local counterpart, the window keeps its current position.
    if (local) Eng::EnsureRectTransform(gameObject()).SetAnchoredPosition(*local);
}

}  // namespace Vorn::Ui
