// The ordered modules of the application and their start steps.
#pragma once

#include <memory>
#include <vector>

#include "src/core/app/IModuleInstaller.h"

namespace Vorn::Core {

// Built from the ordered module list and bound as one instance; it keeps the modules alive
// for the application's lifetime.
class ContextInstallersHolder {
public:
    explicit ContextInstallersHolder(std::vector<std::shared_ptr<IModuleInstaller>> modules);

    // A new copy, in module order, of the start steps of the modules that have one.
    std::vector<std::shared_ptr<IModuleInitializer>> ModuleInitializers() const { return initializers_; }
    const std::vector<std::shared_ptr<IModuleInstaller>>& Modules() const { return modules_; }

private:
    std::vector<std::shared_ptr<IModuleInstaller>> modules_;
    // Each shares ownership of its module (the initializer is the module's).
    std::vector<std::shared_ptr<IModuleInitializer>> initializers_;
};

}  // namespace Vorn::Core
