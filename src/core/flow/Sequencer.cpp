// Running a flow's commands one after another, and its failure handling.
#include "src/core/flow/Sequencer.h"

#include <exception>

#include "engine/async/UncaughtErrors.h"
#include "engine/core/Log.h"

namespace Vorn::Core {

Sequencer::Sequencer(Eng::Container& container, std::shared_ptr<const std::vector<CommandType>> commands,
                     std::shared_ptr<const void> signal, std::string signalText, Eng::ExtraArgs parameters)
    : container_(&container),
      containerAlive_(container.aliveToken()),
      commands_(std::move(commands)),
      signal_(std::move(signal)),
      signalText_(std::move(signalText)),
      parameters_(std::move(parameters)) {}

Eng::Task<> Sequencer::Execute(std::shared_ptr<Sequencer> self) {
    std::vector<std::shared_ptr<ICommand>> made;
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
        if (failure) {
            Eng::Log::Error("Error occurred while processing command for signal: " + self->signalText_ +
                            ". See next log for more details");
            Eng::Log::Exception(failure);
            // NOTE: reported here rather than through the run's dropped task: a canceled task
            // never reaches the handler, and a canceled command must, as a failed one does.
            Eng::UncaughtErrors::Report(failure);
            co_return;
        }
    }
}

}  // namespace Vorn::Core
