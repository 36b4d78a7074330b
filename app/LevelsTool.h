// The "mobrush levels" tool: the level records checked against the shipped areas.
#pragma once

#include <CLI/CLI.hpp>

namespace Mobrush::App {

// Declares "levels validate [--data-dir DIR] [--remote-config-url URL]".
void AddLevelsTool(CLI::App& app, int& exitCode);

}  // namespace Mobrush::App
