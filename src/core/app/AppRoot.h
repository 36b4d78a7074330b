// The loader scene's root component: it fires StartApp once the application container is up.
#pragma once

#include <atomic>
#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"

namespace Vorn::Core {

// Placed on a root object of the loader scene, which stays open for the whole run.
class AppRoot : public Eng::Component, public Eng::IInjectable {
public:
    void Inject(Eng::Injector& injector) override;
    // Keeps the application running in the background at 60 frames per second, keeps its
    // object across scene loads, sets Inited and fires StartApp.
    void Start() override;

    // False until an AppRoot has started in this run.
    static bool Inited() { return inited_.load(); }
    // NOTE: a run sets Inited once and nothing else resets it; this is for a second run in
    // the same process (tests booting the game again).
    static void ResetForNewRun() { inited_.store(false); }

private:
    std::shared_ptr<Eng::SignalBus> bus_;
    static inline std::atomic<bool> inited_{false};
};

}  // namespace Vorn::Core
