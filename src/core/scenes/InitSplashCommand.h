// The start sequence's first step: initialise the splash.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/core/scenes/ISplash.h"

namespace Halvren::Flow {

// ISplash::Init; completes at once (or fails with it).
class InitSplashCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector) { splash_ = injector.Resolve<ISplash>(); }
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<ISplash> splash_;
};

}  // namespace Halvren::Flow
