// Options of the mobrush executable shared by its entry point and its modes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

namespace Mobrush::App {

struct GameOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;  // run this many frames, then exit
    std::string dataDir;                 // empty: the default persistent data folder
    std::string screenshot;              // headless: write the last frame drawn to this PNG
    std::string audioOut;                // headless: write the mixed sound to this WAV file
    // The screen in pixels (--screen WxH); none: 1080 x 1920 headless, a 540 x 960 window.
    std::optional<std::pair<int, int>> screen;
    // A remote-config document ({"entries": {...}}) applied as if the service had sent it.
    std::string config;
    // Record the session into this file, or replay the session recorded in it.
    std::string record;
    std::string replay;
    std::vector<std::string> taps;       // "X,Y@FRAME": a tap fed to the touch screen
    // Where the remote configuration is fetched from, over the variable and the settings
    // asset; an empty text names none.
    std::optional<std::string> remoteConfigUrl;
    // The scripted player's strategy ("idle", "random", "greedy", "expert"); empty: none.
    std::string autoplay;
    // Seeds every random source of the game (and the scripted player's); none: a fresh seed
    // each run (an autoplayed run reports the one it drew).
    std::optional<std::uint32_t> seed;
    // The scripted player stops the run once this many levels have ended and been answered.
    std::optional<int> autoplayLevels;
    std::string runReport;               // where the scripted player writes its run report
    // Samples per pixel of multisampled drawing (--msaa N; 1 or 0: none); none given: 4 for
    // headless pictures, the renderer's automatic choice in a window.
    std::optional<int> msaa;
    // A simulated device's cut-outs (--safe-area): "notch" or "L,B,R,T" in pixels; empty:
    // the whole screen is safe.
    std::string safeArea;
};

// The insets --safe-area names, as fractions of a width x height screen (left, bottom,
// right, top): "notch" is a phone with a notch and a home strip (the top 6.5 % and the bottom
// 3.5 %); "L,B,R,T" are pixels. None when malformed or when the insets leave no screen.
std::optional<std::array<float, 4>> ParseSafeArea(const std::string& text, int width, int height);

// "540x960" as (540, 960); none unless both are whole numbers from 16 to 8192.
std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text);

// Adds --remote-config-url to `command`, storing into `url`.
CLI::Option* AddRemoteConfigUrlOption(CLI::App& command, std::optional<std::string>& url);

// Runs the game with the options given; returns the process exit code.
int RunGame(const GameOptions& options);

// A command-line tool ("mobrush config show", "mobrush save dump"...). `add` declares the
// subcommand and its options on `app` and sets its callback, which stores the exit code.
struct Tool {
    const char* name;
    void (*add)(CLI::App& app, int& exitCode);
};

}  // namespace Mobrush::App
