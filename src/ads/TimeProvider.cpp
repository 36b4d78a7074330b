// The ad service's clock.
#include "src/ads/TimeProvider.h"

#include "engine/core/Time.h"

namespace Halvren::Core::Advertising {

DateTime TimeProvider::CurrentTime() const {
    return std::chrono::time_point_cast<std::chrono::microseconds>(Eng::Time::UtcNow());
}

}  // namespace Halvren::Core::Advertising
