// The default self-check of a module.
#include "src/core/app/ModuleInstaller.h"

namespace Vorn::Core {

// Merges the error texts of the failed results from FindModuleErrors, which modules can override,
// into one result for AppContext to log.
ModuleVerificationResult ModuleInstaller::Verify() {
    std::vector<std::string> errors;
    for (const auto& result : FindModuleErrors()) {
        if (result.Verified || !result.Errors) continue;
        errors.insert(errors.end(), result.Errors->begin(), result.Errors->end());
    }
    return errors.empty() ? ModuleVerificationResult::NoErrors() : ModuleVerificationResult::HasErrors(errors);
}

// The one passing result is skipped by Verify, so a module that does not override this reports no
// errors.
std::vector<ModuleVerificationResult> ModuleInstaller::FindModuleErrors() {
    return {ModuleVerificationResult::NoErrors()};
}

}  // namespace Vorn::Core
