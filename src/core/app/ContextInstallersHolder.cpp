// Collecting the modules' start steps in module order.
#include "src/core/app/ContextInstallersHolder.h"

namespace Vorn::Core {

ContextInstallersHolder::ContextInstallersHolder(std::vector<std::shared_ptr<IModuleInstaller>> modules)
    : modules_(std::move(modules)) {
    for (const auto& module : modules_)
        if (IModuleInitializer* initializer = module->ModuleInitializer())
            initializers_.push_back(std::shared_ptr<IModuleInitializer>(module, initializer));
}

}  // namespace Vorn::Core
