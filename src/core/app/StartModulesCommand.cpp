// Preparing the modules' start steps.
#include "src/core/app/StartModulesCommand.h"

#include "engine/core/Log.h"

namespace Vorn::Core {

void StartModulesCommand::Inject(Eng::Injector& injector) {
    holder_ = injector.Resolve<ContextInstallersHolder>();
    container_ = &injector.container();
    // This token expires with the container, which lets Execute detect that before it uses the raw
    // pointer.
    containerAlive_ = injector.container().aliveToken();
}

Eng::Task<> StartModulesCommand::Execute() {
    try {
        // Thrown inside the try, so a lost container is logged like a failing initializer.
        if (containerAlive_.expired()) throw Eng::DiError("The application container is gone");
        for (const auto& initializer : holder_->ModuleInitializers()) {
            container_->Inject(*initializer);
            initializer->Prepare();
        }
    } catch (...) {
        Eng::Log::Error("<color=red>Error occured while starting game modules :( See the next error log for details</color>");
        throw;
    }
    // Nothing here is awaited, so this statement alone makes the function a coroutine.
    co_return;
}

}  // namespace Vorn::Core
