// The registry of debug hot keys.
#pragma once

#include <memory>

#include "src/input/DebugAction.h"

namespace Halvren::Input {

class IHotKeyDebug {
public:
    virtual ~IHotKeyDebug() = default;
    // Injects the action's collaborators, then keeps it, after those registered before.
    virtual void RegisterAction(std::shared_ptr<DebugAction> action) = 0;
};

}  // namespace Halvren::Input
