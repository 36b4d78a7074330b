// The view controllers: a value set before or after the view registers reaches it.
#include "src/debug/DebugViewParameter.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Debug {
namespace {

// Records what a controller hands to its view. The controller remembers the last value, so a view
// that registers late still receives it, and a registered view gets each new value directly.
class Lamp : public Eng::Component, public DebugViewParameter<float> {
public:
    void ApplyValue(float value) override { applied.push_back(value); }
    std::vector<float> applied;
};

TEST(DebugViewParameterController, HandsTheLatestValueToTheViewWhicheverComesFirst) {
    Eng::Testing::EngineHarness harness;
    DebugViewParameterController<Lamp, float> controller(1.0f);
    // No view is registered yet, so 0.4 can only be kept; it replaces the starting 1.0, which the
    // lamp never sees.
    controller.SetNewAlpha(0.4f);
    Lamp& lamp = Eng::GameObject::Create("Lamp").AddComponent<Lamp>();
    controller.SetInstance(&lamp);
    controller.SetNewAlpha(0.7f);
    EXPECT_EQ(lamp.applied, (std::vector<float>{0.4f, 0.7f}));

    // The controller has to notice by itself that its view is gone; nobody calls SetInstance with
    // null.
    Eng::DestroyImmediate(lamp.gameObject());
    EXPECT_EQ(controller.instance(), nullptr);
    controller.SetNewAlpha(0.2f);
    // The value is still remembered with no view left to take it.
    EXPECT_EQ(controller.value(), 0.2f);
}

TEST(DebugViewParameterController, TheTwoKindsStartShownAndOpaque) {
    EXPECT_TRUE(DebugButtonVisibilityController().value());
    EXPECT_EQ(DebugPanelAlphaController().value(), 1.0f);
}

}  // namespace
}  // namespace Vorn::Debug
