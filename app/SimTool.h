// The "mobrush sim" tool: the level simulator and its shard merging.
#pragma once

#include <CLI/CLI.hpp>

namespace Mobrush::App {

void AddSimTool(CLI::App& app, int& exitCode);

}  // namespace Mobrush::App
