// Running the game's real start-up for a command-line tool, until the configuration is in.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace Mobrush::App {

// Where a tool's start-up runs, and which remote configuration it asks.
struct ToolStartupOptions {
    std::string dataDir;
    // --remote-config-url, when given (AddRemoteConfigUrlOption).
    std::optional<std::string> remoteConfigUrl;
};

// Starts the game on `engine` (which runs on the real clock: remote fetches take wall-clock
// time) and runs frames until the configuration objects are filled and the configuration
// cache was written once, as in the game (remote and cached texts count). False when that
// did not happen within a minute (the log says why).
bool RunStartupUntilConfigured(Eng::Engine& engine);

// The engine options of a tool's start-up; applies the remote configuration override.
Eng::EngineOptions ToolEngineOptions(const ToolStartupOptions& options);

}  // namespace Mobrush::App
