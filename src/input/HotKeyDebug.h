// The registry of debug hot keys, and the runner of those that were hit.
#pragma once

#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "src/input/IHotKeyDebug.h"

namespace Halvren::Input {

// NOTE: Initialize and the per-frame Tick do nothing, so registered hot keys are not polled
// in this configuration; UpdateActions runs them when something calls it each frame.
class HotKeyDebug final : public IHotKeyDebug, public Eng::IInitializable, public Eng::ITickable {
public:
    // The container owns this registry and outlives it.
    explicit HotKeyDebug(Eng::Injector& injector) : container_(injector.container()) {}

    void RegisterAction(std::shared_ptr<DebugAction> action) override;
    void Initialize() override {}
    void Tick() override {}

    // Runs the action of every registered hot key hit in this frame, in registration order.
    // A failing action is logged; the others still run.
    void UpdateActions();

    const std::vector<std::shared_ptr<DebugAction>>& actions() const { return actions_; }

private:
    Eng::Container& container_;
    std::vector<std::shared_ptr<DebugAction>> actions_;
};

}  // namespace Halvren::Input
