// The placeholder ad of debug builds.
#include "src/ads/FakeAdWindow.h"

namespace Halvren::Core::Advertising {

void FakeAdWindow::Start() {
    if (Eng::Text* label = placement.Get()) label->SetText(Placement);
    if (Eng::GameObject* rewardedOnly = enableWhenRewarded.Get())
        rewardedOnly->SetActive(IsRewarded);
}

void FakeAdWindow::OnDestroy() {
    Complete(AdWatchResult::Closed);
    Window::OnDestroy();
}

void FakeAdWindow::Watch() {
    Complete(AdWatchResult::Watched);
    Close();
}

void FakeAdWindow::Cancel() {
    Complete(AdWatchResult::Closed);
    Close();
}

void FakeAdWindow::Complete(AdWatchResult result) {
    if (!Tcs) return;
    // Taken first: completing resumes the show, which forgets this window.
    Eng::TaskCompletionSource<AdWatchResult> pending = std::move(*Tcs);
    Tcs.reset();
    pending.TrySetResult(result);
}

}  // namespace Halvren::Core::Advertising
