// The window shown before a level: it names the level and starts it when it closes.
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/levels/ILevelProvider.h"
#include "src/ui/Window.h"

namespace Halvren::LevelBased {

// From the moment it wakes, `levelNumber` shows "Level <n>" for the current level number.
// Its template's start control (`startControl`, the whole screen) closes it; closing fires
// LevelStarted before the Closing event, so the level starts while the window fades out.
// NOTE: LevelEnding while it is open (the debug panel restarting, completing or failing the
// level on the home screen) closes it without starting the level: the level it names is
// ending, and a window left open would name a stale level and start play a second time.
class HomeWindow : public Vorn::Ui::Window, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<Eng::Text> levelNumber;
    Eng::Ref<Eng::Button> startControl;

    void Inject(Eng::Injector& injector) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void BeforeClosing() override;

private:
    std::shared_ptr<Eng::SignalBus> bus_;
    std::shared_ptr<ILevelProvider> levelProvider_;
    Eng::ListenerId startListener_;
    Eng::SignalToken ending_;
    bool levelEnded_ = false;
};

}  // namespace Halvren::LevelBased
