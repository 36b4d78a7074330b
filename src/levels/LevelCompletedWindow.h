// The window shown after a completed level's delay, with its "Next" button.
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"
#include "src/ui/Window.h"

namespace Halvren::LevelBased {

// Next(): fires LevelCompleted, then closes. NOTE: only the first Next of the window counts;
// a second tap while it fades out would move on by one more level.
class LevelCompletedWindow : public Vorn::Ui::Window, public Eng::IInjectable {
public:
    // Set in the template; runs Next().
    Eng::Ref<Eng::Button> nextButton;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    void Next();

private:
    std::shared_ptr<Eng::SignalBus> bus_;
    Eng::ListenerId listener_;
};

}  // namespace Halvren::LevelBased
