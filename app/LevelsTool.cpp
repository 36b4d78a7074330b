// The "mobrush levels" tool: the level records checked against the shipped areas.
#include "app/LevelsTool.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/AppOptions.h"
#include "app/ToolStartup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/di/ProjectContext.h"
#include "src/levels/ILevelsValidator.h"
#include "src/levels/LevelBasedConfigs.h"
#include "src/levels/TemplateLevelsValidator.h"

namespace Mobrush::App {

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "mobrush levels: %s\n", message.c_str());
    return 2;
}

// Runs the start-up until the configuration is filled, so that the records checked are those
// the game would play (remote and cached ones included); prints the validator's report.
// 0 without an error line, 1 with one.
int Validate(const ToolStartupOptions& options) {
    try {
        Eng::Engine engine(ToolEngineOptions(options));
        if (!RunStartupUntilConfigured(engine))
            return Fail("the start-up did not fill the configuration; see the log above");
        Eng::Container& container = Eng::ProjectContext::Get();
        const auto configs = container.Resolve<Halvren::LevelBased::LevelBasedConfigs>();
        const std::string report =
            container.Resolve<Halvren::LevelBased::ILevelsValidator>()->Validate(configs->LevelConfigs());
        const std::string shown =
            ::isatty(::fileno(stdout)) ? Eng::RichTextToAnsi(report) : Eng::StripRichText(report);
        std::fputs(shown.c_str(), stdout);
        std::fflush(stdout);
        return Halvren::LevelBased::TemplateLevelsValidator::HasErrors(report) ? 1 : 0;
    } catch (const std::exception& error) {
        return Fail(Eng::DescribeException(error));
    }
}

}  // namespace

void AddLevelsTool(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<ToolStartupOptions>();
    CLI::App* levels = app.add_subcommand("levels", "Check the level records and areas");
    levels->require_subcommand(1);

    CLI::App* validate = levels->add_subcommand(
        "validate",
        "Run the start-up until the configuration is filled, then match every level record with the areas; "
        "exit 1 when an error is reported");
    validate->add_option("--data-dir", options->dataDir, "Persistent data folder (default $XDG_DATA_HOME/mobrush)");
    AddRemoteConfigUrlOption(*validate, options->remoteConfigUrl);
    validate->callback([options, &exitCode] { exitCode = Validate(*options); });
}

}  // namespace Mobrush::App
