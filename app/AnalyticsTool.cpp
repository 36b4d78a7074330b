// The "mobrush analytics" tool: the events kept in the analytics outbox.
#include "app/AnalyticsTool.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "sdk/analytics/AnalyticsOutbox.h"

namespace Mobrush::App {

namespace {

struct DumpOptions {
    std::string dataDir;
    bool clear = false;
};

// Prints every recorded event and user property as one JSON line, oldest first; with `clear`
// it then drops what it printed (a record that arrives meanwhile stays for the next dump). A
// data folder without an outbox has recorded nothing: nothing is printed and no outbox is
// made.
int Dump(const DumpOptions& options) {
    const std::string& dataDir = options.dataDir;
    const std::filesystem::path folder = dataDir.empty() ? Eng::DefaultDataDir() : std::filesystem::path(dataDir);
    const std::filesystem::path file = folder / Sdk::AnalyticsOutbox::FileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::fprintf(stderr, "mobrush analytics: no events recorded in %s\n", folder.c_str());
        return 0;
    }
    try {
        Sdk::AnalyticsOutbox outbox(file);
        const std::vector<Sdk::AnalyticsEvent> events = outbox.ReadEvents();
        for (const Sdk::AnalyticsEvent& event : events) {
            std::printf("%s\n", Sdk::AnalyticsEventToJsonLine(event).c_str());
        }
        std::fflush(stdout);
        if (options.clear && !events.empty()) outbox.RemoveUpTo(events.back().id);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mobrush analytics: %s\n", error.what());
        return 1;
    }
}

}  // namespace

void AddAnalyticsTool(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<DumpOptions>();
    CLI::App* analytics = app.add_subcommand("analytics", "Read the recorded analytics events");
    analytics->require_subcommand(1);
    CLI::App* dump = analytics->add_subcommand(
        "dump", "Print every recorded event and user property as a JSON line (platform, kind, name, parameters, time)");
    dump->add_option("--data-dir", options->dataDir, "Persistent data folder (default $XDG_DATA_HOME/mobrush)");
    dump->add_flag("--clear", options->clear, "Empty the outbox of what was printed");
    dump->callback([options, &exitCode] { exitCode = Dump(*options); });
}

}  // namespace Mobrush::App
