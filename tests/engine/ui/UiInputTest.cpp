// The input system's pointer events reach the UI's routing.
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include "engine/input/InputHooks.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Eng {
namespace {

TEST(UiInput, AMouseClickFedToTheDevicesClicksTheButton) {
    Testing::EngineHarness harness;
    Input::AttachInput(harness.engine());
    AttachUiPointerRouting(harness.engine());
    Canvas& canvas = Testing::MakeCanvas("canvas");
    RectTransform& rt = Testing::MakeRect(canvas.gameObject(), "button", {0, 0}, {200, 200});
    rt.gameObject().AddComponent<Image>();
    int clicks = 0;
    rt.gameObject().AddComponent<Button>().onClick().AddListener([&] { ++clicks; });

    Input::Devices().mouse().FeedClick(Testing::ScreenAt({0, 0}));
    Input::Devices().mouse().FeedClick(Testing::ScreenAt({300, 0}));
    harness.RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Eng
