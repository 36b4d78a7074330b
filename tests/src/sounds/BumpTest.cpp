// The pulsing scale.
#include "src/sounds/Bump.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Sound {
namespace {

// Runs frames on an object with a pulsing scale and checks that it grows to about 1.1 and returns
// to exactly 1 when stopped. Pulsing starts on enabling unless the manual switch is set; then it
// waits for an explicit call.
TEST(Bump, PulsesWhileEnabledAndRestsAtTheUnitScale) {
    Eng::Testing::EngineHarness harness;
    Eng::GameObject& go = Eng::GameObject::Create("hint");
    auto& bump = go.AddComponent<Bump>();
    EXPECT_TRUE(bump.IsPulsing());
    float highest = 1.0f;
    for (int i = 0; i < 90; ++i) {
        harness.RunFrames(1);
        // The peak is tracked every frame, because the last frame may fall anywhere in the pulse.
        highest = std::max(highest, go.transform().localScale().x);
    }
    EXPECT_NEAR(highest, 1.1f, 0.01f);
    EXPECT_LT(go.transform().localScale().x, highest);  // and back again
    go.SetActive(false);
    EXPECT_FALSE(bump.IsPulsing());
    EXPECT_EQ(go.transform().localScale(), Eng::kVec3One);
}

TEST(Bump, AManualSwitchStaysStillUntilEnabled) {
    Eng::Testing::EngineHarness harness;
    Eng::GameObject& go = Eng::GameObject::Create("hint");
    // While the object is inactive, the switch can be set before the component is first enabled.
    go.SetActive(false);
    auto& bump = go.AddComponent<Bump>();
    bump.manualSwitch = true;
    go.SetActive(true);
    harness.RunFrames(20);
    EXPECT_EQ(go.transform().localScale(), Eng::kVec3One);
    bump.Enabled(true);
    harness.RunFrames(20);
    EXPECT_GT(go.transform().localScale().x, 1.0f);
    bump.Enabled(false);
    EXPECT_EQ(go.transform().localScale(), Eng::kVec3One);
}

}  // namespace
}  // namespace Vorn::Sound
