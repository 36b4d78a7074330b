// Errors of the platform layer: no display for a window, no GL for drawing.
#pragma once

#include <stdexcept>

namespace Eng {

class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// There is no window system to open a window on (no X server, no Wayland compositor).
class NoDisplayError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// No GL ES 3.0 context can be made (no EGL display, no driver).
class NoGraphicsError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

}  // namespace Eng
