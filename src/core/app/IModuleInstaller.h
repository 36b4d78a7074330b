// The contract of a module: its installer, start step, self-check, priority and flavour.
#pragma once

#include <cstdint>
#include <string>

#include "engine/di/Installer.h"
#include "src/core/app/BuildType.h"
#include "src/core/app/IModuleInitializer.h"
#include "src/core/app/IModuleVerifier.h"

namespace Vorn::Core {

// The objects answered by ContextInstaller, ModuleInitializer and Verifier belong to the
// module (most often they are the module itself) and live as long as it does.
class IModuleInstaller {
public:
    virtual ~IModuleInstaller() = default;
    // Registers the module's services; null means the module cannot be installed.
    virtual Eng::Installer* ContextInstaller() = 0;
    // The start step, or null when the module has none.
    virtual IModuleInitializer* ModuleInitializer() = 0;
    virtual IModuleVerifier* Verifier() = 0;
    // One of the Priority numbers.
    virtual std::int32_t Priority() const = 0;
    virtual BuildType SupportedBuildType() const = 0;
    // Shown in logs.
    virtual std::string Name() const = 0;
};

}  // namespace Vorn::Core
