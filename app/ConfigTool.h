// The "mobrush config" tool: the configuration the real start-up fills, and the cache it keeps.
#pragma once

#include <CLI/CLI.hpp>

namespace Mobrush::App {

// Declares "config show [--data-dir DIR] [--remote-config-url URL]".
void AddConfigTool(CLI::App& app, int& exitCode);

}  // namespace Mobrush::App
