// Running a flow's commands one after another, and its failure handling.
#include "src/core/flow/Sequencer.h"

#include <exception>
#include <thread>

#include "engine/async/Awaiters.h"
#include "engine/async/MainThread.h"
#include "engine/core/Log.h"

namespace Vorn::Core {

namespace {

// True on a thread other than a running engine's main thread. Before the engine's async
// runtime exists (the start-up makes it first) there is no main thread to go back to, and
// the run stays where it is.
bool OffTheMainThread() { return Eng::MainThread::Id() != std::thread::id{} && !Eng::MainThread::IsCurrent(); }

}  // namespace

Sequencer::Sequencer(Eng::Container& container, std::shared_ptr<const std::vector<CommandType>> commands,
                     std::shared_ptr<const void> signal, std::string signalText, Eng::ExtraArgs parameters)
    : container_(&container),
      containerAlive_(container.aliveToken()),
      commands_(std::move(commands)),
      signal_(std::move(signal)),
      signalText_(std::move(signalText)),
      parameters_(std::move(parameters)) {}

Eng::Task<> Sequencer::Execute(std::shared_ptr<Sequencer> self) {
    std::vector<std::unique_ptr<ICommand>> made;
    for (; self->currentCommandIndex_ < self->commands_->size(); ++self->currentCommandIndex_) {
        if (self->containerAlive_.expired()) co_return;
        const CommandType& type = (*self->commands_)[self->currentCommandIndex_];
        std::exception_ptr failure;
        try {
            made.push_back(type.create(*self->container_, self->parameters_));
            co_await made.back()->Execute();
        } catch (...) {
            failure = std::current_exception();
        }
        // A command's task may complete on a worker thread; the flow goes on (or reports its
        // failure) on the main thread all the same. On the main thread this costs no frame.
        if (OffTheMainThread()) co_await Eng::SwitchToMainThread();
        if (failure) {
            Eng::Log::Error("Error occurred while processing command for signal: " + self->signalText_ +
                            ". See next log for more details");
            Eng::Log::Exception(failure);
            std::rethrow_exception(failure);
        }
    }
}

}  // namespace Vorn::Core
