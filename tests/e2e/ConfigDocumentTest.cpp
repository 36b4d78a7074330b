// End to end: a remote-config document given to the game applies as if the service had sent
// it, through the real start-up, without any service.
#include <gtest/gtest.h>

#include "app/session/SessionStart.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Files.h"
#include "engine/di/ProjectContext.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "src/levels/LevelBasedConfigs.h"
#include "src/startup/GameStartup.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush {
namespace {

TEST(ConfigDocument, ValuesApplyAsIfFetchedAndTheServiceIsNeverAsked) {
    Eng::Testing::EngineHarness harness;
    const auto file = harness.dataDir() / "variant.json";
    Eng::Files::SafeWrite(file, R"({"entries": {"levels_settings": "{\"LevelLoadingDelay\": 0.25, \"LevelFailDelay\": 4}"}})");
    // A service that would answer something else, were it asked.
    Sdk::RemoteConfig::SetUrlOverride(std::string("http://127.0.0.1:9/unreachable"));
    Session::ApplyRemote(Session::ReadConfigDocument(file));
    Content::RegisterScenes();
    Vorn::Core::StartGame(harness.engine());
    ASSERT_TRUE(harness.RunUntil(
        [] {
            if (!Eng::ProjectContext::IsBuilt()) return false;
            return Eng::ProjectContext::Get().Resolve<Halvren::LevelBased::LevelBasedConfigs>()->LevelSettings().LevelFailDelay == 4.0f;
        },
        300));
    const auto& settings = Eng::ProjectContext::Get().Resolve<Halvren::LevelBased::LevelBasedConfigs>()->LevelSettings();
    EXPECT_EQ(settings.LevelLoadingDelay, 0.25f);
    EXPECT_EQ(harness.capture().Count("Remote config loading error"), 0u);
    EXPECT_EQ(harness.capture().Count("<color=yellow>Keys from FBRC</color>: levels_settings"), 1u);
    Sdk::RemoteConfig::SetAnswerOverride(std::nullopt);
    Sdk::RemoteConfig::SetUrlOverride(std::nullopt);
    harness.Shutdown();
    EXPECT_FALSE(std::filesystem::exists(harness.dataDir() / Sdk::RemoteConfig::StoreFileName));

    // A file that is no such document is refused with its name.
    Eng::Files::SafeWrite(file, R"({"levels_settings": {}})");
    try {
        Session::ReadConfigDocument(file);
        FAIL() << "read a foreign document";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("variant.json: not a remote configuration document"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace Mobrush
