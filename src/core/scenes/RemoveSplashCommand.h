// The start sequence's last step: remove the splash.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/core/scenes/ISplash.h"

namespace Halvren::Flow {

// ISplash::Remove over 0.9 s; completes at once, without waiting for the view's callback.
class RemoveSplashCommand : public Vorn::Core::Command {
public:
    static constexpr float kDuration = 0.9f;
    void Inject(Eng::Injector& injector) { splash_ = injector.Resolve<ISplash>(); }
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<ISplash> splash_;
};

}  // namespace Halvren::Flow
