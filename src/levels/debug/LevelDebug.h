// The debug panel's level steering: complete or fail the running level.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/di/SignalBus.h"

namespace Halvren::LevelBased::Debug {

// Complete and Fail are bound to buttons; each fires its level signal as the crowds would,
// so the level flow ends the level the usual way. The level state is not checked (a level on
// the home screen is completed all the same). Main thread.
class LevelDebug : public Eng::Component, public Eng::IInjectable {
public:
    void Inject(Eng::Injector& injector) override { bus_ = injector.Resolve<Eng::SignalBus>(); }

    // Fires LevelCompleting.
    void Complete();
    // Fires LevelFailing.
    void Fail();

private:
    std::shared_ptr<Eng::SignalBus> bus_;
};

}  // namespace Halvren::LevelBased::Debug
