// The subscriber that turns each firing of a bound signal into a run of its command list.
#pragma once

#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/core/flow/Sequencer.h"
#include "src/core/flow/SignalParameters.h"

namespace Vorn::Core {

// One per flow binding, made when the container starts (before services initialize and
// before scene components start, so on every firing its run begins before the signal's other
// subscribers run). Subscribes on creation; unsubscribes when the container disposes it (a
// subscription that vanished meanwhile is the bus's error). Each firing starts its own
// Sequencer: a signal fired again while an earlier run waits starts a second, independent run.
template <class S>
class SignalCommandWrapper : public Eng::IDisposable {
public:
    SignalCommandWrapper(Eng::Injector& injector, Eng::BindingId id,
                         std::shared_ptr<const std::vector<CommandType>> commands)
        : container_(&injector.container()),
          containerAlive_(injector.container().aliveToken()),
          bus_(injector.Resolve<Eng::SignalBus>()),
          id_(std::move(id)),
          commands_(std::move(commands)) {
        token_ = bus_->Subscribe<S>([this](const S& signal) { OnSignal(signal); }, id_);
    }

    void Dispose() override { bus_->Unsubscribe(token_); }

    const std::vector<CommandType>& commands() const { return *commands_; }

private:
    void OnSignal(const S& signal) {
        if (containerAlive_.expired()) return;
        auto record = std::make_shared<const S>(signal);
        auto sequencer = std::make_shared<Sequencer>(*container_, commands_, record, Eng::TypeName<S>(),
                                                     GetParameters(*record));
        // The run's task is not kept: a failed run has logged and reported its failure.
        Sequencer::Execute(std::move(sequencer));
    }

    // Guarded by `containerAlive_`; the container owns this wrapper anyway.
    Eng::Container* container_;
    std::weak_ptr<const bool> containerAlive_;
    std::shared_ptr<Eng::SignalBus> bus_;
    Eng::BindingId id_;
    std::shared_ptr<const std::vector<CommandType>> commands_;
    Eng::SignalToken token_;
};

}  // namespace Vorn::Core
