// Running the game's real start-up for a command-line tool.
#include "app/ToolStartup.h"

#include <memory>

#include "content/scenes/Scenes.h"
#include "engine/di/ProjectContext.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "src/configs/CacheSaver.h"
#include "src/startup/GameStartup.h"

namespace Mobrush::App {

namespace {

// The start-up waits at most 5 s for the remote texts, but a late answer is waited for before
// the cache is written; the transfer itself gives up after 30 s.
constexpr double kGiveUpSeconds = 60.0;

}  // namespace

Eng::EngineOptions ToolEngineOptions(const ToolStartupOptions& options) {
    if (options.remoteConfigUrl) Sdk::RemoteConfig::SetUrlOverride(*options.remoteConfigUrl);
    Eng::EngineOptions engineOptions;
    engineOptions.dataDir = options.dataDir;
    engineOptions.virtualClock = false;
    return engineOptions;
}

bool RunStartupUntilConfigured(Eng::Engine& engine) {
    Mobrush::Content::RegisterScenes();
    Vorn::Core::StartGame(engine);
    bool saved = false;
    engine.AddHook(Eng::EnginePhase::EndOfFrame, 0, [&engine, &saved] {
        Eng::Container* container = Eng::ProjectContext::TryGet();
        if (container != nullptr && container->started()) {
            auto saver = std::dynamic_pointer_cast<Vorn::Configs::CacheSaver>(
                container->TryResolve<Vorn::Configs::ICacheSaver>());
            if (saver != nullptr && saver->SaveCount() > 0) saved = true;
        }
        if (saved || engine.clock().Now() > kGiveUpSeconds) engine.Quit();
    });
    engine.Run();
    return saved;
}

}  // namespace Mobrush::App
