// The command that fires a signal as one step of a flow.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/core/flow/Command.h"

namespace Vorn::Core {

// Fires a new, empty T and completes at once. Firing runs T's subscribers synchronously,
// T's own flow up to its first wait included; so an outer flow listing SignalWrapper<T>
// nests T's run inside its own, and T's later steps interleave with the outer flow's.
template <class T>
class SignalWrapper : public Command {
public:
    void Inject(Eng::Injector& injector) { bus_ = injector.Resolve<Eng::SignalBus>(); }

    Eng::Task<> Execute() override {
        bus_->Fire<T>(T{});
        return Eng::CompletedTask();
    }

private:
    std::shared_ptr<Eng::SignalBus> bus_;
};

}  // namespace Vorn::Core
