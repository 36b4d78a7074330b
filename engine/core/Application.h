// The application as the platform sees it: data folder, version, frame rate, quitting.
#pragma once

#include <filesystem>
#include <string>

namespace Eng {

class Application {
public:
    static std::filesystem::path PersistentDataPath();
    // The build's version ("0.1.0"), from the project version.
    static std::string Version();
    static void Quit();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool RunInBackground();
    static void SetRunInBackground(bool value);
    // True in the Debug flavour (debug panel and debug-only modules).
    static bool IsDebugFlavour();
};

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Insets of a simulated device, as fractions of the screen's width (left, right) and height
// (bottom, top).
struct ScreenInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

// The screen as the platform reports it, in pixels; headless runs use the engine options'
// size (1080 x 1920 by default). Main thread only.
class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    // The part of the screen free of notches and rounded corners; the whole screen by default.
    static ScreenRect SafeArea();
    static void Set(int width, int height, float dpi);
    static void SetSafeArea(const ScreenRect& area);
    // Simulates a device with cut-outs (a notch, a home strip) on a screen that has none: the
    // safe area becomes the screen less these insets now and after every change of size, until
    // insets of zero end the simulation (the safe area is then the whole screen). A new Engine
    // ends any simulation.
    static void SimulateInsets(const ScreenInsets& insets);
    static ScreenInsets SimulatedInsets();
};

}  // namespace Eng
