// Binding a signal to its ordered list of commands, inside an installer's bind step.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/di/Container.h"
#include "src/core/flow/ICommand.h"
#include "src/core/flow/SignalCommandWrapper.h"

namespace Vorn::Core {

// Reads as the flow runs: BindSignalToCommand<S>(container).To<C1>().To<C2>()...
// The first To registers the chain's one SignalCommandWrapper (made when the container
// starts); every later To extends the same list, so the wrapper holds the complete list. A
// chain without any To registers nothing: firing S then starts no commands. S must be
// declared on the bus by some installer.
template <class S>
class SignalCommandBinder {
public:
    SignalCommandBinder(Eng::Container& container, Eng::BindingId id)
        : container_(container), id_(std::move(id)), commands_(std::make_shared<std::vector<CommandType>>()) {}

    template <class C>
    SignalCommandBinder& To() {
        static_assert(std::is_base_of_v<ICommand, C>, "a flow lists commands");
        commands_->push_back(CommandType::Of<C>());
        if (!registered_) {
            registered_ = true;
            std::shared_ptr<const std::vector<CommandType>> commands = commands_;
            Eng::BindingId id = id_;
            container_.Bind<SignalCommandWrapper<S>, Eng::IDisposable>()
                .template FromMethod<SignalCommandWrapper<S>>([commands, id](Eng::Injector& injector) {
                    return std::make_shared<SignalCommandWrapper<S>>(injector, id, commands);
                })
                .NonLazy();
        }
        return *this;
    }

    std::size_t size() const { return commands_->size(); }

private:
    Eng::Container& container_;
    Eng::BindingId id_;
    std::shared_ptr<std::vector<CommandType>> commands_;
    bool registered_ = false;
};

template <class S>
SignalCommandBinder<S> BindSignalToCommand(Eng::Container& container, Eng::BindingId id = {}) {
    return SignalCommandBinder<S>(container, std::move(id));
}

}  // namespace Vorn::Core
