// The haptics this platform plays through: the browser's vibration on the web, the recording
// stand-in on the desktop.
#pragma once

#if defined(__EMSCRIPTEN__)
#include "sdk/haptics/web/BrowserHaptics.h"
namespace Sdk::Haptics {
using PlatformHaptics = BrowserHaptics;
}
#else
#include "sdk/haptics/RecordingHaptics.h"
namespace Sdk::Haptics {
using PlatformHaptics = RecordingHaptics;
}
#endif
