// End to end: the gameplay joined to the level flows, on the real start-up. The home screen
// shows the prepared level's crowds with the home camera on the player's; starting hands the
// player's crowd to the game camera; an ended level leaves its counts at 0 without touching
// its crowds.
#include <gtest/gtest.h>

#include <cstdint>

#include "content/scenes/Scenes.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SignalBus.h"
#include "src/gameplay/assembly/LevelViewProvider.h"
#include "src/gameplay/assembly/MobrushLevel.h"
#include "src/gameplay/cameras/GameCamerasController.h"
#include "src/gameplay/characters/CharacterView.h"
#include "src/gameplay/characters/IUnitCountProvider.h"
#include "src/levels/GameWindow.h"
#include "src/levels/HomeWindow.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelCompletedWindow.h"
#include "src/levels/LevelSignals.h"
#include "src/startup/GameStartup.h"
#include "src/ui/UiBuilder.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/UiTaps.h"

namespace Mobrush {
namespace {

using namespace Halvren::LevelBased;
using Halvren::Mobrush::CharacterType;
namespace Cameras = Halvren::Mobrush::Cameras;

class GameplayLoop : public ::testing::Test {
protected:
    void SetUp() override {
        Content::RegisterScenes();
        Vorn::Core::StartGame(harness.engine());
        ASSERT_TRUE(harness.RunUntil([] { return Eng::ProjectContext::IsBuilt(); }, 5));
    }
    static Eng::Container& C() { return Eng::ProjectContext::Get(); }
    template <class W>
    static W* Open() {
        for (const auto& window : C().Resolve<Vorn::Ui::UiBuilder>()->CurrentWindows())
            if (auto* w = dynamic_cast<W*>(window.Get())) return w;
        return nullptr;
    }
    static Halvren::Mobrush::Assembly::MobrushLevel* Level() {
        auto views = C().Resolve<Halvren::Mobrush::Assembly::ILevelViewProvider>();
        views->FindLevelView();
        return views->Level().Get();
    }
    static std::int32_t Count(CharacterType type) {
        return C().Resolve<Halvren::Mobrush::Characters::IUnitCountProvider>()->GetByType(type);
    }
    // The current virtual camera's type, and whether it looks at and follows `target`.
    static void ExpectCameraOn(Cameras::CameraType type, const Eng::Transform* target) {
        auto controller = C().Resolve<Cameras::GameCamerasController>();
        ASSERT_NE(controller->CurrentCamera(), nullptr);
        EXPECT_EQ(controller->CurrentCameraType(), type);
        const Eng::RigCamera* rig = controller->CurrentCamera()->Camera();
        ASSERT_NE(rig, nullptr);
        EXPECT_EQ(rig->follow(), target);
        EXPECT_EQ(rig->lookAt(), target);
    }

    Eng::Testing::EngineHarness harness;
};

TEST_F(GameplayLoop, HomeAndGameCamerasFollowThePlayersCrowdAndAnEndedLevelKeepsItsCrowds) {
    ASSERT_TRUE(harness.RunUntil([] { return Open<HomeWindow>() != nullptr; }, 600));
    harness.RunFrames(30);
    auto* level = Level();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->Player() && level->Bot());
    const auto config = C().Resolve<ILevelProvider>()->CurrentLevel()->Config();
    // The crowds of the prepared level stand on the home screen at their starting size.
    EXPECT_EQ(Count(CharacterType::Player), config.InitialUnits);
    EXPECT_EQ(level->Player()->Units().size(), static_cast<std::size_t>(config.InitialUnits));
    EXPECT_EQ(level->Bot()->Units().size(), static_cast<std::size_t>(config.InitialUnits));
    Eng::Transform* playerRoot = level->Player()->root.Get();
    ExpectCameraOn(Cameras::CameraType::Home, playerRoot);

    Eng::Testing::TapScreen(harness, {540.0f, 960.0f});
    ASSERT_TRUE(harness.RunUntil([] { return Open<GameWindow>() != nullptr; }, 60));
    ExpectCameraOn(Cameras::CameraType::Game, playerRoot);

    C().Resolve<Eng::SignalBus>()->Fire(LevelCompleting{});
    ASSERT_TRUE(harness.RunUntil([] { return Open<LevelCompletedWindow>() != nullptr; }, 600));
    harness.RunFrames(40);
    const std::size_t playerUnits = level->Player()->Units().size();
    const std::size_t botUnits = level->Bot()->Units().size();
    ASSERT_GT(playerUnits, 0u);
    // Subscribed after the level module bound its flow: it runs once the clean-up has.
    std::int32_t endedCounts = -1;
    std::size_t endedPlayerUnits = 0, endedBotUnits = 0;
    auto token = C().Resolve<Eng::SignalBus>()->SubscribeScoped<LevelEnded>([&] {
        endedCounts = Count(CharacterType::Player) + Count(CharacterType::Bot);
        endedPlayerUnits = level->Player()->Units().size();
        endedBotUnits = level->Bot()->Units().size();
    });
    Eng::Testing::TapObject(harness, Open<LevelCompletedWindow>()->nextButton->gameObject());
    ASSERT_TRUE(harness.RunUntil([&] { return endedCounts >= 0; }, 60));
    // Both counts read 0, and the crowds were told nothing.
    EXPECT_EQ(endedCounts, 0);
    EXPECT_EQ(endedPlayerUnits, playerUnits);
    EXPECT_EQ(endedBotUnits, botUnits);
    // The next level comes to the home screen with its own crowds under the home camera.
    ASSERT_TRUE(harness.RunUntil([] { return Open<HomeWindow>() != nullptr; }, 600));
    harness.RunFrames(5);
    auto* next = Level();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(C().Resolve<ILevelProvider>()->CurrentLevelNumber(), 2);
    ExpectCameraOn(Cameras::CameraType::Home, next->Player()->root.Get());
    EXPECT_GT(Count(CharacterType::Player), 0);
}

}  // namespace
}  // namespace Mobrush
