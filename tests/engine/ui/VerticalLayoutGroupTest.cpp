// Column layout: children from the top, spacing and padding, controlled widths.
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

namespace Eng {
namespace {

// The tests fill a column with fixed-size children, run a frame so the layout group places them,
// and compare edges with hand-computed ones in the column's local space, where the centre is the
// origin. Tops are read from world corner 1, the upper left, and left edges from corner 0, the
// lower left. Changes to the group or to a child are followed by another frame before anything is
// checked.
float TopEdge(const RectTransform& rt, const RectTransform& parent) {
    return parent.InverseTransformPoint(rt.GetWorldCorners()[1]).y;
}
float LeftEdge(const RectTransform& rt, const RectTransform& parent) {
    return parent.InverseTransformPoint(rt.GetWorldCorners()[0]).x;
}

TEST(VerticalLayoutGroup, StacksChildrenFromTheTopAndFillsTheWidthWhenAsked) {
    Testing::EngineHarness harness;
    Canvas& canvas = Testing::MakeCanvas("canvas");
    RectTransform& column = Testing::MakeRect(canvas.gameObject(), "column", {0, 0}, {800, 1000});
    auto& layout = column.gameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. That leaves 800 - 10 - 30 = 760 for the widths and
    // starts the stack 20 below the top edge.
    layout.padding = {10, 30, 20, 0};
    layout.spacing = 5;
    layout.childAlignment = TextAnchor::UpperCenter;
    // The children's own widths of 100 and 300 no longer matter, since both are stretched to the
    // padded width.
    layout.childControlWidth = true;
    layout.childForceExpandHeight = false;
    RectTransform& a = Testing::MakeRect(column.gameObject(), "a", {0, 0}, {100, 200});
    RectTransform& hidden = Testing::MakeRect(column.gameObject(), "hidden", {0, 0}, {100, 50});
    // An inactive child between the two must leave no gap. If it were counted, b would sit 55
    // lower, by its height and one more spacing.
    hidden.gameObject().SetActive(false);
    RectTransform& b = Testing::MakeRect(column.gameObject(), "b", {0, 0}, {300, 100});

    harness.RunFrames(1);
    EXPECT_NEAR(TopEdge(a, column), 500 - 20, 1e-3f);
    // The second child starts below the first and one spacing: 480 - 200 - 5 = 275.
    EXPECT_NEAR(TopEdge(b, column), 500 - 20 - 200 - 5, 1e-3f);
    // Widths fill the padded breadth; heights stay the children's own.
    EXPECT_NEAR(a.rect().width, 760, 1e-3f);
    EXPECT_NEAR(LeftEdge(b, column), -400 + 10, 1e-3f);
    EXPECT_NEAR(b.rect().height, 100, 1e-3f);

    // A child growing pushes the ones below it down on the next pass.
    a.SetSizeWithCurrentAnchors(1, 400);
    harness.RunFrames(1);
    // The first child grew by 200, so the second one's top drops by the same amount, from 275 to
    // 75.
    EXPECT_NEAR(TopEdge(b, column), 500 - 20 - 400 - 5, 1e-3f);
}

TEST(VerticalLayoutGroup, ForceExpandedHeightSharesTheFreeLengthAndAlignmentPlacesTheRest) {
    Testing::EngineHarness harness;
    Canvas& canvas = Testing::MakeCanvas("canvas");
    RectTransform& column = Testing::MakeRect(canvas.gameObject(), "column", {0, 0}, {400, 600});
    // The expansion of heights is left at its default here, and the first half of the test depends
    // on it being on.
    auto& layout = column.gameObject().AddComponent<VerticalLayoutGroup>();
    layout.childAlignment = TextAnchor::LowerRight;
    RectTransform& a = Testing::MakeRect(column.gameObject(), "a", {0, 0}, {100, 100});
    RectTransform& b = Testing::MakeRect(column.gameObject(), "b", {0, 0}, {100, 100});

    harness.RunFrames(1);
    // 400 free: each slot is 300 high, the child sits at its slot's bottom, at the right.
    EXPECT_NEAR(TopEdge(a, column), 300 - 200, 1e-3f);
    // The second slot runs from 0 down to -300. The child stands on its bottom, so its top is at
    // -200.
    EXPECT_NEAR(TopEdge(b, column), 0 - 200, 1e-3f);
    // The right edge is at 200 and the child is 100 wide, hence a left edge at 100.
    EXPECT_NEAR(LeftEdge(a, column), 200 - 100, 1e-3f);

    // The two children now form one 200 high block at the bottom of the column. The first drops
    // from 100 to -100, while the second stays at -200 because it was already on the bottom edge.
    layout.childForceExpandHeight = false;
    harness.RunFrames(1);
    EXPECT_NEAR(TopEdge(a, column), -300 + 200, 1e-3f);
    EXPECT_NEAR(TopEdge(b, column), -300 + 100, 1e-3f);
}

}  // namespace
}  // namespace Eng
