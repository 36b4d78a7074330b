// An installer of the container: the bind step of a module or a context.
#pragma once

#include "engine/di/Container.h"

namespace Eng {

// Receives the container (through Inject) before its bind step runs; InstallBindings then
// registers bindings in it. Main thread.
class Installer : public IInjectable {
public:
    void Inject(Injector& injector) override { container_ = &injector.container(); }
    virtual void InstallBindings() = 0;

    // The container given by Inject. Throws DiError when there is none yet.
    Container& container() const {
        if (!container_) throw DiError("The installer was not given a container before its bind step");
        return *container_;
    }

private:
    // Valid while the bind step runs: the container calls it and outlives the call.
    Container* container_ = nullptr;
};

}  // namespace Eng
