// A module's self-check: it reports problems and never stops the start-up.
#pragma once

#include "src/core/app/ModuleVerificationResult.h"

namespace Vorn::Core {

class IModuleVerifier {
public:
    virtual ~IModuleVerifier() = default;
    virtual ModuleVerificationResult Verify() = 0;
};

}  // namespace Vorn::Core
