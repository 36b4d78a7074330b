// The ad service's clock: UTC now.
#pragma once

#include "src/ads/ITimeProvider.h"

namespace Halvren::Core::Advertising {

// UTC now on the running engine's clock, so tests and headless runs move it with the virtual
// clock. Main thread.
class TimeProvider : public ITimeProvider {
public:
    DateTime CurrentTime() const override;
};

}  // namespace Halvren::Core::Advertising
