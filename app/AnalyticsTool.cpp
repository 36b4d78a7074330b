// The "mobrush analytics" tool: the events kept in the analytics outbox.
#include "app/AnalyticsTool.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "sdk/analytics/AnalyticsOutbox.h"

namespace Mobrush::App {

namespace {

// Prints every recorded event as one JSON line, oldest first. A data folder without an outbox
// has recorded nothing: nothing is printed and no outbox is made.
int Dump(const std::string& dataDir) {
    const std::filesystem::path folder = dataDir.empty() ? Eng::DefaultDataDir() : std::filesystem::path(dataDir);
    const std::filesystem::path file = folder / Sdk::AnalyticsOutbox::FileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::fprintf(stderr, "mobrush analytics: no events recorded in %s\n", folder.c_str());
        return 0;
    }
    try {
        Sdk::AnalyticsOutbox outbox(file);
        for (const Sdk::AnalyticsEvent& event : outbox.ReadEvents()) {
            std::printf("%s\n", Sdk::AnalyticsEventToJsonLine(event).c_str());
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mobrush analytics: %s\n", error.what());
        return 1;
    }
}

}  // namespace

void AddAnalyticsTool(CLI::App& app, int& exitCode) {
    auto dataDir = std::make_shared<std::string>();
    CLI::App* analytics = app.add_subcommand("analytics", "Read the recorded analytics events");
    analytics->require_subcommand(1);
    CLI::App* dump = analytics->add_subcommand("dump", "Print every recorded event as a JSON line");
    dump->add_option("--data-dir", *dataDir, "Persistent data folder (default $XDG_DATA_HOME/mobrush)");
    dump->callback([dataDir, &exitCode] { exitCode = Dump(*dataDir); });
}

}  // namespace Mobrush::App
