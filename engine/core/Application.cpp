// Application and screen facades.
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

namespace Eng {

std::filesystem::path Application::PersistentDataPath() { return Engine::Current().dataDir(); }
std::string Application::Version() { return MOBRUSH_VERSION; }
void Application::Quit() { Engine::Current().Quit(); }
int Application::TargetFrameRate() { return Engine::Current().targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Engine::Current().SetTargetFrameRate(fps); }
bool Application::RunInBackground() { return Engine::Current().runInBackground(); }
void Application::SetRunInBackground(bool value) { Engine::Current().SetRunInBackground(value); }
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
};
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
    const bool wholeScreen = s.safeArea == ScreenRect{0, 0, static_cast<float>(s.width),
                                                       static_cast<float>(s.height)};
    s.width = width;
    s.height = height;
    s.dpi = dpi;
    if (wholeScreen) s.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}
void Screen::SetSafeArea(const ScreenRect& area) { GetScreen().safeArea = area; }

}  // namespace Eng
