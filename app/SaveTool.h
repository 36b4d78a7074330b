// The "mobrush save" tool: dump a save file as JSON, or pack a JSON document into one.
#pragma once

#include <CLI/CLI.hpp>

namespace Mobrush::App {

// Declares "save dump [--data-dir DIR | FILE]" and "save pack --in JSON --out FILE".
void AddSaveTool(CLI::App& app, int& exitCode);

}  // namespace Mobrush::App
