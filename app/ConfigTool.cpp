// The "mobrush config" tool: the configuration the real start-up fills, and the cache it keeps.
#include "app/ConfigTool.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/ToolStartup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/di/ProjectContext.h"
#include "src/configs/ConfigCache.h"
#include "src/configs/ConfigurableProvider.h"

namespace Mobrush::App {

namespace {

// Prefixes the message with the tool's name, writes it to stderr so that stdout carries only the
// JSON, and returns 1 so that callers can report and leave in one return statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "mobrush config: %s\n", message.c_str());
    return 1;
}

// Builds {"configs": {...}, "cache": {...}} from the objects the start-up filled. The container
// must be configured already, which is why Show calls this only after RunStartupUntilConfigured
// has succeeded.
Vorn::Configs::Json Describe(Eng::Container& container) {
    using Vorn::Configs::Json;
    Json configs = Json::object();
    for (const auto& object : container.Resolve<Vorn::Configs::IConfigurableProvider>()->Configurables()) {
        // Keyed by class name, so two objects of one class would share an entry and the later one
        // would win.
        configs[object->ClassInfo().Name()] = object->ToJson();
    }
    Json cache = Json::object();
    for (const auto& [key, config] : container.Resolve<Vorn::Configs::IConfigCache>()->Deserialize().configs) {
        // Only the metadata of a cached configuration is printed, under its cache key; its content
        // is left out.
        cache[key] = Vorn::Configs::JsonCodec<Vorn::Configs::ConfigMeta>::Write(config.meta);
    }
    Json document = Json::object();
    document["configs"] = std::move(configs);
    document["cache"] = std::move(cache);
    return document;
}

// Runs the game's start-up until the configuration objects are filled and the cache was
// written once, then prints both.
int Show(const ToolStartupOptions& options) {
    try {
        // The engine stays alive until the end of this block, so the container is read and printed
        // before it is torn down.
        Eng::Engine engine(ToolEngineOptions(options));
        if (!RunStartupUntilConfigured(engine))
            return Fail("the start-up did not fill the configuration and write the cache; see the log above");
        // The replace handler puts a replacement character where a string holds invalid UTF-8; the
        // default one would throw and print nothing.
        const std::string text = Describe(Eng::ProjectContext::Get())
                                     .dump(2, ' ', false, Vorn::Configs::Json::error_handler_t::replace);
        std::printf("%s\n", text.c_str());
        return 0;
    } catch (const std::exception& error) {
        return Fail(Eng::DescribeException(error));
    }
}

}  // namespace

void AddConfigTool(CLI::App& app, int& exitCode) {
    // Shared with the callback, which runs during parsing, after this function has returned. The
    // option handlers write into the same object, and exitCode is held by reference, so it must
    // outlive the parse.
    auto options = std::make_shared<ToolStartupOptions>();
    CLI::App* config = app.add_subcommand("config", "Show the game's configuration");
    config->require_subcommand(1);

    CLI::App* show = config->add_subcommand(
        "show", "Run the start-up until the configuration is filled and the cache written, then print both as JSON");
    show->add_option("--data-dir", options->dataDir, "Persistent data folder (default $XDG_DATA_HOME/mobrush)");
    AddRemoteConfigUrlOption(*show, options->remoteConfigUrl);
    show->callback([options, &exitCode] { exitCode = Show(*options); });
}

}  // namespace Mobrush::App
