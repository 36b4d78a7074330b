// A component that writes the provider's input events to the log.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "src/input/IInputProvider.h"

namespace Halvren::Input {

class InputLogger final : public Eng::Component, public Eng::IInjectable {
public:
    // Which events are written (all off by default). Moves and drag steps are written only
    // when their group is on too.
    struct Switches {
        bool logTap = false;
        bool logPointer = false;
        bool logPointerMove = false;
        bool logDrag = false;
        bool logDragMove = false;
    };

    void SetSwitches(const Switches& switches) { switches_ = switches; }
    const Switches& switches() const { return switches_; }

    void Inject(Eng::Injector& injector) override;
    // Subscribes to all seven events.
    void Start() override;
    // NOTE: unsubscribes, because the provider outlives this component and would otherwise
    // call into a destroyed one.
    void OnDestroy() override;

private:
    std::shared_ptr<IInputProvider> provider_;
    Switches switches_;
    std::vector<std::uint64_t> positionIds_;  // tap, down, move, up
    std::vector<std::uint64_t> dragIds_;      // start, step, end
};

}  // namespace Halvren::Input
