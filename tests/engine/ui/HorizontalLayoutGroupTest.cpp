// Side-by-side layout and switching it off.
#include "engine/ui/HorizontalLayoutGroup.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

namespace Eng {
namespace {

// The tests build a padded panel with fixed-size children, run frames so the layout group can
// place them, and compare child edges with hand-computed ones. An edge is read from world corner
// 0, the lower left, and taken back into the panel's local space, whose origin is the panel's
// centre. Settings and children must be in place before the frame that is checked, because nothing
// is read until a layout pass has run.
float LeftEdge(const RectTransform& rt, const RectTransform& parent) {
    return parent.InverseTransformPoint(rt.GetWorldCorners()[0]).x;
}

TEST(HorizontalLayoutGroup, SharesFreeWidthAndCanBeSwitchedOff) {
    Testing::EngineHarness harness;
    Canvas& canvas = Testing::MakeCanvas("canvas");
    RectTransform& panel = Testing::MakeRect(canvas.gameObject(), "panel", {0, 0}, {1000, 300});
    auto& layout = panel.gameObject().AddComponent<HorizontalLayoutGroup>();
    layout.padding = {20, 20, 10, 10};
    layout.spacing = 40;
    layout.childAlignment = TextAnchor::MiddleCenter;
    RectTransform& a = Testing::MakeRect(panel.gameObject(), "a", {0, 0}, {200, 100});
    RectTransform& b = Testing::MakeRect(panel.gameObject(), "b", {0, 0}, {200, 100});

    harness.RunFrames(1);
    // 960 wide inside the padding, 440 used: each slot gets 260 more, children centred.
    EXPECT_NEAR(LeftEdge(a, panel), -480 + 130, 1e-3f);
    EXPECT_NEAR(LeftEdge(b, panel), -480 + 460 + 40 + 130, 1e-3f);
    EXPECT_NEAR(a.localPosition().y, 0, 1e-3f);

    // Without expansion the slots shrink to the children, and the 440 wide block is centred as a
    // whole: (960 - 440) / 2 = 260 from the inner left edge at -480 gives -220. The second child
    // follows at -220 + 200 + 40 = 20.
    layout.childForceExpandWidth = false;
    harness.RunFrames(1);
    EXPECT_NEAR(LeftEdge(a, panel), -220, 1e-3f);
    EXPECT_NEAR(LeftEdge(b, panel), 20, 1e-3f);

    // A disabled group must leave its children alone, so a position written by hand has to survive
    // the following frames.
    layout.SetEnabled(false);
    a.SetAnchoredPosition({250, -150});
    harness.RunFrames(2);
    EXPECT_EQ(a.anchoredPosition(), Vec2(250, -150));
}

TEST(HorizontalLayoutGroup, ControlsChildSizesWhenAsked) {
    Testing::EngineHarness harness;
    Canvas& canvas = Testing::MakeCanvas("canvas");
    RectTransform& panel = Testing::MakeRect(canvas.gameObject(), "panel", {0, 0}, {900, 300});
    auto& layout = panel.gameObject().AddComponent<HorizontalLayoutGroup>();
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    RectTransform& a = Testing::MakeRect(panel.gameObject(), "a", {0, 0}, {100, 100});
    RectTransform& b = Testing::MakeRect(panel.gameObject(), "b", {0, 0}, {200, 100});
    RectTransform& off = Testing::MakeRect(panel.gameObject(), "off", {0, 0}, {100, 100});
    // Deactivated before the first pass, this child takes neither a slot nor a share. The 900 -
    // 300 = 600 left by the other two is split evenly, which makes 100 + 300 = 400 and 200 + 300 =
    // 500.
    off.gameObject().SetActive(false);
    harness.RunFrames(1);
    EXPECT_NEAR(a.rect().width, 400, 1e-3f);
    EXPECT_NEAR(b.rect().width, 500, 1e-3f);
    EXPECT_NEAR(a.rect().height, 300, 1e-3f);
    // The second child starts where the first ends: -450 + 400 = -50.
    EXPECT_NEAR(LeftEdge(b, panel), -50, 1e-3f);
}

}  // namespace
}  // namespace Eng
