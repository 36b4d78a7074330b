// The level flow's switches of the game's pointer input.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/input/IInputProvider.h"

namespace Halvren::LevelBased {

// IInputProvider.Disable(); completes at once. Off on the home screen.
class DisableInputCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector) { input_ = injector.Resolve<Input::IInputProvider>(); }
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<Input::IInputProvider> input_;
};

// IInputProvider.Enable(); completes at once. On when a level starts.
class EnableInputCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector) { input_ = injector.Resolve<Input::IInputProvider>(); }
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<Input::IInputProvider> input_;
};

}  // namespace Halvren::LevelBased
