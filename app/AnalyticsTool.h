// The "mobrush analytics" tool: the events kept in the analytics outbox.
#pragma once

#include <CLI/CLI.hpp>

namespace Mobrush::App {

// Declares "analytics dump [--data-dir DIR] [--clear]".
void AddAnalyticsTool(CLI::App& app, int& exitCode);

}  // namespace Mobrush::App
