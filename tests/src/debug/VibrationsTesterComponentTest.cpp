// The vibration tester: the preset list, "None" first chosen, and playing the chosen preset.
#include "src/debug/VibrationsTesterComponent.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::Shared::Debug {
namespace {

class RecordingHaptics : public IDebugHaptics {
public:
    std::vector<std::string> PresetNames() const override { return {"Selection", "Success", "None", "HeavyImpact"}; }
    void PlayPreset(const std::string& name) override { played.push_back(name); }
    std::vector<std::string> played;
};

class VibrationsTesterTest : public ::testing::Test {
protected:
    VibrationsTesterComponent& Make() {
        Eng::GameObject& go = Eng::GameObject::Create("Vibrations");
        go.SetActive(false);
        dropdown = &go.AddComponent<Eng::Dropdown>();
        auto& tester = go.AddComponent<VibrationsTesterComponent>();
        container.InjectGameObject(go);
        go.SetActive(true);
        return tester;
    }
    Eng::Testing::EngineHarness harness;
    Eng::Container container;
    Eng::Dropdown* dropdown = nullptr;
};

TEST_F(VibrationsTesterTest, ListsThePresetsSelectsNoneAndPlaysTheChosenOne) {
    auto haptics = std::make_shared<RecordingHaptics>();
    container.Bind<IDebugHaptics>().FromInstance<RecordingHaptics>(haptics);
    auto& tester = Make();
    ASSERT_EQ(dropdown->options().size(), 4u);
    EXPECT_EQ(tester.selectedPreset(), "None");

    dropdown->SetValue(3);
    tester.InvokeSelectedHaptic();
    EXPECT_EQ(haptics->played, std::vector<std::string>{"HeavyImpact"});
    EXPECT_TRUE(harness.capture().Contains("<color=green>Debug:</color> Invoking HapticType: HeavyImpact"));
}

TEST_F(VibrationsTesterTest, WithoutTheSoundModulesHapticsItOffersNothing) {
    auto& tester = Make();
    EXPECT_TRUE(dropdown->options().empty());
    EXPECT_FALSE(dropdown->interactable());
    tester.InvokeSelectedHaptic();
    EXPECT_TRUE(harness.capture().Contains("no preset haptics to play"));
}

}  // namespace
}  // namespace Halvren::Shared::Debug
