// The core module: the application-wide frame routine runner and the start signal.
#pragma once

#include "src/core/app/ModuleInstaller.h"

namespace Vorn::Core {

class CoreInstaller : public ModuleInstaller {
public:
    std::string Name() const override { return "Vorn.Core"; }
    std::int32_t Priority() const override { return Vorn::Core::Priority::Highest; }
    void InstallBindings() override;
};

}  // namespace Vorn::Core
