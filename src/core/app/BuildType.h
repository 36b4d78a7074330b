// The build flavours a module can be active in, and the flavour of this build.
#pragma once

#include <cstdint>

namespace Vorn::Core {

// Flags: a module is active when its supported build type shares a bit with the program's.
enum class BuildType : std::int32_t {
    Debug = 1,
    Release = 2,
    Any = 3,
};

inline bool SharesBit(BuildType a, BuildType b) {
    return (static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b)) != 0;
}

// Fixed when the program is built: Debug in the debug flavour, else Release.
constexpr BuildType CurrentBuildType() {
#ifdef MOBRUSH_DEBUG_FLAVOUR
    return BuildType::Debug;
#else
    return BuildType::Release;
#endif
}

}  // namespace Vorn::Core
