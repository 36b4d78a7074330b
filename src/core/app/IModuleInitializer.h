// A module's start step, run by the start sequence in module order.
#pragma once

#include "engine/di/Lifecycle.h"

namespace Vorn::Core {

// Inject is called with the application container just before Prepare; override it to take
// collaborators (the default takes none).
class IModuleInitializer : public Eng::IInjectable {
public:
    void Inject(Eng::Injector&) override {}
    virtual void Prepare() = 0;
};

}  // namespace Vorn::Core
