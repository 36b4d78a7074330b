// The placeholder ad of debug builds: a window in which the tester watches or cancels.
#pragma once

#include <optional>
#include <string>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "src/ads/AdWatchResult.h"
#include "src/ui/Window.h"

namespace Halvren::Core::Advertising {

// Made by the fake provider through the UI builder ("UI/FakeAdWindow"), which then gives it
// the placement, the kind and the pending result. When it starts it shows the placement and,
// for a rewarded ad only, the `enableWhenRewarded` object. Watch and Cancel are its buttons'.
// NOTE: a window destroyed before either was pressed (its scene went away) answers Closed,
// so the show that waits for it never hangs with the game's sound muted.
class FakeAdWindow : public Vorn::Ui::Window {
public:
    // Set in the template.
    Eng::Ref<Eng::Text> placement;
    Eng::Ref<Eng::GameObject> enableWhenRewarded;

    std::string Placement;
    bool IsRewarded = false;
    std::optional<Eng::TaskCompletionSource<AdWatchResult>> Tcs;

    void Start() override;
    void OnDestroy() override;

    // Completes the show with Watched, then closes the window.
    void Watch();
    // Completes the show with Closed, then closes the window.
    void Cancel();

private:
    void Complete(AdWatchResult result);
};

}  // namespace Halvren::Core::Advertising
