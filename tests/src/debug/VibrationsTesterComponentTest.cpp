// The vibration tester: the library's presets, "None" first chosen, and playing the chosen one
// through the game's sounds.
#include "src/debug/VibrationsTesterComponent.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/src/sounds/SoundsFixture.h"

namespace Halvren::Shared::Debug {
namespace {

using Vorn::Sound::HapticType;

// Checks that a preset picked in the dropdown reaches the recorded haptic calls, and that nothing
// is played with vibration off or without the game's sounds. Both tests build an inactive object,
// add the dropdown and the tester, inject it and only then activate it, so activation finds the
// injection done.
class VibrationsTesterTest : public Vorn::Sound::Testing::SoundsFixture {
protected:
    VibrationsTesterComponent& Make() {
        Eng::GameObject& go = Eng::GameObject::Create("Vibrations");
        go.SetActive(false);
        dropdown = &go.AddComponent<Eng::Dropdown>();
        auto& tester = go.AddComponent<VibrationsTesterComponent>();
        container->InjectGameObject(go);
        go.SetActive(true);
        return tester;
    }
    Eng::Dropdown* dropdown = nullptr;
};

TEST_F(VibrationsTesterTest, ListsThePresetsSelectsNoneAndPlaysTheChosenOne) {
    auto& tester = Make();
    ASSERT_EQ(dropdown->options().size(), 10u);
    EXPECT_EQ(dropdown->options()[0].text, "Selection");
    EXPECT_EQ(dropdown->options()[6].text, "HeavyImpact");
    // Index 0 is "Selection", so a dropdown left at its first entry would not give None here.
    EXPECT_EQ(tester.selectedPreset(), HapticType::None);

    // Drops the calls recorded so far, so that the count of one below covers this invocation
    // alone.
    haptics().Clear();
    dropdown->SetValue(6);
    tester.InvokeSelectedHaptic();
    const auto calls = haptics().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].preset, HapticType::HeavyImpact);
    EXPECT_TRUE(harness.capture().Contains("<color=green>Debug:</color> Invoking HapticType: HeavyImpact"));

    // The player's vibration switch holds for the tester too.
    vibrations().SetEnabled(false);
    tester.InvokeSelectedHaptic();
    // Still the single call from before the switch went off.
    EXPECT_EQ(haptics().callCount(), 1u);
}

class VibrationsTesterWithoutGameSounds : public Vorn::Sound::Testing::SoundsFixture {
protected:
    // Boots the fixture without the game's sounds; the tester is still injected and has to log a
    // warning instead of playing.
    void SetUp() override { Boot(false); }
};

TEST_F(VibrationsTesterWithoutGameSounds, OnlyWarnsWhenAskedToPlay) {
    Eng::GameObject& go = Eng::GameObject::Create("Vibrations");
    go.SetActive(false);
    go.AddComponent<Eng::Dropdown>();
    auto& tester = go.AddComponent<VibrationsTesterComponent>();
    container->InjectGameObject(go);
    go.SetActive(true);
    tester.InvokeSelectedHaptic();
    EXPECT_TRUE(harness.capture().Contains("no haptic played: the game's sounds are not installed"));
    EXPECT_EQ(haptics().callCount(), 0u);
}

}  // namespace
}  // namespace Halvren::Shared::Debug
