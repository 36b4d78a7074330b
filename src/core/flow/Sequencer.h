// One run of a flow: the commands of a binding, created and awaited one after another.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/di/Container.h"
#include "src/core/flow/ICommand.h"

namespace Vorn::Core {

// How a flow makes one of its commands: the type's text form and its creation through the
// container with the run's parameters.
struct CommandType {
    std::string name;
    std::function<std::shared_ptr<ICommand>(Eng::Container&, const Eng::ExtraArgs&)> create;

    template <class C>
    static CommandType Of() {
        return {Eng::TypeName<C>(), [](Eng::Container& container, const Eng::ExtraArgs& extras) {
                    return std::shared_ptr<ICommand>(container.Instantiate<C>(&extras));
                }};
    }
};

// One per firing. Rules:
// - Commands are created when their turn comes (never before, so a command after a failing
//   one is never created) and live until the run ends, or longer while a coroutine of their
//   own still runs (see Command).
// - A command whose task has already completed when Execute returns lets the next one start
//   in the same call: a run of such commands ends inside the Fire that started it. A run with
//   a waiting command continues on the main thread when that wait ends, also when the task
//   completed on a worker thread (awaiting it on the main thread resumes there, from the main
//   thread's queue).
// - A failure (creating the command, its Execute, or its task, a cancellation included) logs
//   the error line naming the signal, then the error, hands the error to the engine's handler
//   of uncaught errors (which logs it once more) and ends the run.
// - A run whose container has gone stops before creating its next command.
class Sequencer {
public:
    Sequencer(Eng::Container& container, std::shared_ptr<const std::vector<CommandType>> commands,
              std::shared_ptr<const void> signal, std::string signalText, Eng::ExtraArgs parameters);

    // Runs the commands from the first; the task completes when the run has ended, after the
    // last command or a failure (which has gone to the handler of uncaught errors).
    // NOTE: the coroutine holds `self`, so the sequencer lives exactly as long as its run.
    static Eng::Task<> Execute(std::shared_ptr<Sequencer> self);

    std::size_t currentCommandIndex() const { return currentCommandIndex_; }
    const Eng::ExtraArgs& parameters() const { return parameters_; }

private:
    // Guarded by `containerAlive_`: used only while the container lives.
    Eng::Container* container_;
    std::weak_ptr<const bool> containerAlive_;
    std::shared_ptr<const std::vector<CommandType>> commands_;
    std::shared_ptr<const void> signal_;  // the fired record, kept for the run
    std::string signalText_;
    Eng::ExtraArgs parameters_;
    std::size_t currentCommandIndex_ = 0;
};

}  // namespace Vorn::Core
