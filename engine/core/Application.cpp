// Application and screen facades.
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace Eng {

// The engine holds these settings and the facade keeps no copy, so a call acts on whichever engine
// is current.
std::filesystem::path Application::PersistentDataPath() { return Engine::Current().dataDir(); }
std::string Application::Version() { return MOBRUSH_VERSION; }
void Application::Quit() { Engine::Current().Quit(); }
int Application::TargetFrameRate() { return Engine::Current().targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Engine::Current().SetTargetFrameRate(fps); }
bool Application::RunInBackground() { return Engine::Current().runInBackground(); }
void Application::SetRunInBackground(bool value) { Engine::Current().SetRunInBackground(value); }
// Fixed when the program is built; it cannot be switched at run time.
bool Application::IsDebugFlavour() {
#ifdef MOBRUSH_DEBUG_FLAVOUR
    return true;
#else
    return false;
#endif
}

namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 160.0f;
    ScreenRect safeArea{0, 0, 1080, 1920};
    ScreenInsets simulated;
};
// One state for the whole process, created on first use and not locked, hence the main thread
// rule.
ScreenState& GetScreen() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::Width() { return GetScreen().width; }
int Screen::Height() { return GetScreen().height; }
float Screen::Dpi() { return GetScreen().dpi; }
ScreenRect Screen::SafeArea() { return GetScreen().safeArea; }
void Screen::Set(int width, int height, float dpi) {
    auto& s = GetScreen();
    // Must be worked out before the size changes, as it compares the safe area with the old size.
    // At 1080 x 1920 an area of exactly that size follows a change to 720 x 1280, while an area
    // set to anything else is left for SetSafeArea to update.
    const bool wholeScreen = s.safeArea == ScreenRect{0, 0, static_cast<float>(s.width),
                                                       static_cast<float>(s.height)};
    s.width = width;
    s.height = height;
    s.dpi = dpi;
    // Insets are fractions, so the area is derived again from the new size, which must already be
    // stored. This takes precedence over an area given to SetSafeArea.
    if (s.simulated.any()) SimulateInsets(s.simulated);
    else if (wholeScreen) s.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}
void Screen::SetSafeArea(const ScreenRect& area) { GetScreen().safeArea = area; }
void Screen::SimulateInsets(const ScreenInsets& insets) {
    auto& s = GetScreen();
    // Zero insets are stored too: any() then turns false, which ends the simulation, and the area
    // below comes out as the whole screen.
    s.simulated = insets;
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float left = insets.left * w, right = insets.right * w;
    const float bottom = insets.bottom * h, top = insets.top * h;
    // The origin is at the bottom left. On 1080 x 1920, bottom 0.05 and top 0.1 give y = 96 and
    // height 1920 - 96 - 192 = 1632. Insets that overlap give a size of zero, not a negative one.
    s.safeArea = {left, bottom, std::max(0.0f, w - left - right), std::max(0.0f, h - bottom - top)};
}
ScreenInsets Screen::SimulatedInsets() { return GetScreen().simulated; }

}  // namespace Eng
