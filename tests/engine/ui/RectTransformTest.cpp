// Rectangle layout: anchors, pivot, size delta, and children following their parent.
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Template.h"

#include "tests/engine/ui/UiTestSupport.h"

namespace Eng {
namespace {

// The tests check how a rectangle's size and place follow from its parent, anchors, pivot, size
// delta and anchored position. A parameterised suite runs the table of layouts, and single tests
// cover resizing, detached trees, reparenting and screen points. Size is the anchor span plus the
// size delta, and the anchored position is the offset from the anchor reference point to the
// pivot. Apart from the canvas set-up, no test runs a frame or asks for a layout pass, so results
// must be current as soon as a setter returns.
struct LayoutCase {
    // Becomes the suffix of the generated test name, so it has to be unique in the table and made
    // of letters, digits or underscores.
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expectedRect;     // in the child's local space
    Vec2 expectedLowerLeft;  // in the parent's local space
};

// Parent: 400 x 200 with its pivot at the centre, so its rectangle spans (-200,-100)-(200,100).
const LayoutCase kLayoutCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0},
     {-50, -25, 100, 50}, {-50, -25}},
    {"lowerLeftCorner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20},
     {0, 0, 100, 50}, {-190, -80}},
    {"stretchedWithInsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0},
     {-190, -80, 380, 160}, {-190, -80}},
    {"topStripPivotTop", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, -5},
     {-200, -30, 400, 30}, {-200, 65}},
    {"rightEdgePivotRight", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {60, 60}, {-10, 0},
     {-60, -30, 60, 60}, {130, -30}},
};

class RectLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    // A fixture object is built for each case, so every table row gets a fresh engine and no
    // objects are left from the row before.
    Testing::EngineHarness harness;
};

// Worked for topStripPivotTop: the anchors span the full 400 width and no height, so the size is
// 400 + 0 by 0 + 30. With the pivot at the top middle the local rectangle starts at (-200, -30).
// The pivot lies 5 below the parent's top edge, at y = 95, which puts the lower left corner at
// (-200, 65).
TEST_P(RectLayout, ComputesRectAndPlacement) {
    const LayoutCase& c = GetParam();
    GameObject& parentGo = GameObject::Create("parent");
    RectTransform& parent = parentGo.AddComponent<RectTransform>();
    parent.SetSizeDelta({400, 200});
    GameObject& childGo = GameObject::Create("child", parentGo);
    RectTransform& child = childGo.AddComponent<RectTransform>();
    child.SetAnchors(c.anchorMin, c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetSizeDelta(c.sizeDelta);
    child.SetAnchoredPosition(c.anchoredPosition);

    EXPECT_EQ(child.rect(), c.expectedRect);
    // Corner 0 is the lower left. Going through world space and back into the parent tests the
    // placement as well as the size.
    const Vec3 lowerLeft = parent.InverseTransformPoint(child.GetWorldCorners()[0]);
    EXPECT_NEAR(lowerLeft.x, c.expectedLowerLeft.x, 1e-3f);
    EXPECT_NEAR(lowerLeft.y, c.expectedLowerLeft.y, 1e-3f);
    // Reading the anchored position back shows that the setters before it and the rectangle
    // queries have not disturbed it.
    EXPECT_NEAR(child.anchoredPosition().x, c.anchoredPosition.x, 1e-4f);
    EXPECT_NEAR(child.anchoredPosition().y, c.anchoredPosition.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, ChildrenKeepAnchoredPositionsWhenTheParentResizes) {
    Testing::EngineHarness harness;
    GameObject& parentGo = GameObject::Create("parent");
    RectTransform& parent = parentGo.AddComponent<RectTransform>();
    parent.SetSizeDelta({400, 200});
    RectTransform& corner = Testing::MakeRect(parentGo, "corner", {0, 0}, {10, 10});
    // MakeRect anchors at the centre, so the anchors are moved first and the offset is then given
    // from the lower left corner.
    corner.SetAnchors({0, 0}, {0, 0});
    corner.SetAnchoredPosition({15, 25});
    RectTransform& fill = Testing::MakeRect(parentGo, "fill", {0, 0}, {0, 0});
    fill.SetAnchors({0, 0}, {1, 1});
    // With stretched anchors the size delta is added to the parent's size: 400 x 200 becomes 390 x
    // 190, and after the resize 800 x 600 becomes 790 x 590.
    fill.SetSizeDelta({-10, -10});
    // A grandchild anchored to the stretched child's upper right corner.
    RectTransform& badge = Testing::MakeRect(fill.gameObject(), "badge", {0, 0}, {4, 4});
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetAnchoredPosition({-2, -2});

    // Only the parent is written here. The children and the grandchild must follow without being
    // touched and without a frame in between.
    parent.SetSizeDelta({800, 600});

    EXPECT_EQ(corner.anchoredPosition(), Vec2(15, 25));
    // The lower left corner moved from (-200, -100) to (-400, -300), so the local position changes
    // while the anchored position stays at (15, 25).
    EXPECT_EQ(Vec2(corner.localPosition()), Vec2(-400 + 15, -300 + 25));
    EXPECT_EQ(fill.rect().size(), Vec2(790, 590));
    EXPECT_EQ(badge.anchoredPosition(), Vec2(-2, -2));
    // The stretched child is 790 x 590 and centred, so its upper right corner is at (395, 295).
    // The badge's pivot sits 2 units in from there on both axes.
    const Vec3 badgeInParent = parent.InverseTransformPoint(badge.position());
    EXPECT_NEAR(badgeInParent.x, 395 - 2, 1e-3f);
    EXPECT_NEAR(badgeInParent.y, 295 - 2, 1e-3f);
}

TEST(RectTransform, ATreeBuiltDetachedLaysOutInTheCanvasItIsInstantiatedUnder) {
    Testing::EngineHarness harness;
    Canvas& canvas = Testing::MakeCanvas("canvas");
    // The tree has no parent rectangle while it is being set up, so the values written now get
    // their real meaning only once it hangs under the canvas.
    auto tree = GameObject::CreateDetached("panel");
    EnsureRectTransform(*tree).Stretch();
    GameObject& corner = tree->CreateChild("corner");
    RectTransform& rt = EnsureRectTransform(corner);
    rt.SetAnchors({1, 1}, {1, 1});
    // With the pivot in the upper right corner, the anchored position is directly the inset of
    // that corner from the canvas corner.
    rt.SetPivot({1, 1});
    rt.SetSizeDelta({100, 50});
    rt.SetAnchoredPosition({-20, -10});

    // Ownership of the tree moves into the scene. The same objects are attached, not copies, which
    // is why rt can still be used below.
    InstantiateTree(std::move(tree), &canvas.gameObject());
    // The canvas is 1080 x 1920 with its centre at the origin.
    const Vec3 upperRight = canvas.rectTransform().InverseTransformPoint(rt.GetWorldCorners()[2]);
    // The stretched panel's upper right corner is the canvas's, (540, 960), and the offset (-20,
    // -10) brings the child's corner to (520, 950).
    EXPECT_NEAR(upperRight.x, 540 - 20, 1e-3f);
    EXPECT_NEAR(upperRight.y, 960 - 10, 1e-3f);
    EXPECT_EQ(rt.anchoredPosition(), Vec2(-20, -10));
}

TEST(RectTransform, LocalPositionAndAnchoredPositionAreOneValue) {
    Testing::EngineHarness harness;
    GameObject& parentGo = GameObject::Create("parent");
    parentGo.AddComponent<RectTransform>().SetSizeDelta({400, 200});
    RectTransform& rt = Testing::MakeRect(parentGo, "rt", {0, 0}, {10, 10});
    // The anchor point is now the parent's lower left corner, (-200, -100) in local terms, so
    // anchored (5, 5) means local (-195, -95).
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition({5, 5});
    // A tween moving the local position is seen through the anchored position, and back.
    rt.SetLocalPosition(rt.localPosition() + Vec3(0, 300, 0));
    // Raising the local y from -95 to 205 puts it 305 above the anchor at -100. The x offset is
    // untouched.
    EXPECT_EQ(rt.anchoredPosition(), Vec2(5, 305));
    rt.SetAnchoredPosition({0, 0});
    // At a zero offset the local position is the anchor point itself.
    EXPECT_EQ(Vec2(rt.localPosition()), Vec2(-200, -100));
}

TEST(RectTransform, ChangingAnchorsOrPivotKeepsTheAnchoredPosition) {
    Testing::EngineHarness harness;
    GameObject& parentGo = GameObject::Create("parent");
    parentGo.AddComponent<RectTransform>().SetSizeDelta({400, 200});
    RectTransform& rt = Testing::MakeRect(parentGo, "rt", {30, 0}, {100, 100});
    // The reference point moves from the parent's centre to the middle of its right edge, x = 200.
    // The offset of 30 is kept, so the rectangle itself moves to local x = 230.
    rt.SetAnchors({1, 0.5f}, {1, 0.5f});
    EXPECT_EQ(rt.anchoredPosition(), Vec2(30, 0));
    EXPECT_EQ(Vec2(rt.localPosition()), Vec2(230, 0));
    // The pivot point stays where it is and the rectangle shifts around it: its local origin goes
    // from (-50, -50) to (0, 0) while the size stays 100 x 100.
    rt.SetPivot({0, 0});
    EXPECT_EQ(rt.anchoredPosition(), Vec2(30, 0));
    EXPECT_EQ(rt.rect(), (Rect{0, 0, 100, 100}));
}

TEST(RectTransform, ATreeBuiltDetachedKeepsItsLayoutWhenAttached) {
    Testing::EngineHarness harness;
    GameObject& parentGo = GameObject::Create("parent");
    parentGo.AddComponent<RectTransform>().SetSizeDelta({400, 200});
    // As a template builds it: no parent rectangle yet, so every anchor lies at the origin.
    std::unique_ptr<GameObject> tree = GameObject::CreateDetached("window");
    EnsureRectTransform(*tree).Stretch();
    GameObject& button = tree->CreateChild("button");
    RectTransform& rect = EnsureRectTransform(button);
    // The anchors span half the parent's width and a fifth of its height. With a zero size delta
    // that is the whole size: 0.5 * 400 = 200 by 0.2 * 200 = 40.
    rect.SetAnchors({0.25f, 0.1f}, {0.75f, 0.3f});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 5});

    // The anchored offsets must be kept and the local positions worked out again, now that there
    // is a 400 x 200 parent to measure against.
    GameObject& window = InstantiateTree(std::move(tree), &parentGo);
    EXPECT_EQ(GetRectTransform(window)->rect().size(), Vec2(400, 200));
    EXPECT_NEAR(rect.anchoredPosition().y, 5.0f, 1e-4f);
    EXPECT_NEAR(rect.rect().width, 200.0f, 1e-4f);
    EXPECT_NEAR(rect.rect().height, 40.0f, 1e-4f);
    // The button's centre: 20 % up the parent (from -100), plus its 5 units.
    EXPECT_NEAR(rect.localPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(rect.localPosition().y, -100.0f + 40.0f + 5.0f, 1e-4f);

    // Moved elsewhere keeping its world pose, it keeps where it is on screen.
    GameObject& other = GameObject::Create("other");
    other.AddComponent<RectTransform>().SetSizeDelta({100, 100});
    const Vec3 before = window.transform().position();
    // The second argument asks for the world pose to be kept, so the new parent's different size
    // must not move the window's position.
    window.transform().SetParent(&other.transform(), true);
    EXPECT_NEAR(glm::distance(window.transform().position(), before), 0.0f, 1e-4f);
}

TEST(RectTransform, ScreenPointsMapThroughRotationAndScale) {
    Testing::EngineHarness harness;
    Canvas& canvas = Testing::MakeCanvas("canvas");
    RectTransform& rt = Testing::MakeRect(canvas.gameObject(), "rt", {100, 0}, {200, 50});
    // The turn makes the local x axis point up the screen. With the doubling, the rectangle
    // reaches from 50 to 150 in x and from -200 to 200 in y, and the four points below lie just
    // inside or outside those edges.
    rt.SetLocalEulerAngles({0, 0, 90});
    rt.SetLocalScale({2, 2, 1});
    // Rotated a quarter turn and doubled: the 200 x 50 rectangle now covers 100 x 400 pixels.
    EXPECT_TRUE(rt.ContainsScreenPoint(Testing::ScreenAt({100, 190})));
    EXPECT_TRUE(rt.ContainsScreenPoint(Testing::ScreenAt({140, 0})));
    EXPECT_FALSE(rt.ContainsScreenPoint(Testing::ScreenAt({160, 0})));
    EXPECT_FALSE(rt.ContainsScreenPoint(Testing::ScreenAt({100, 210})));
    // The point is 100 above the centre. Turned back a quarter it lies 100 along the local x axis,
    // and halving for the scale gives (50, 0).
    const auto local = rt.ScreenPointToLocalPoint(Testing::ScreenAt({100, 100}));
    // The result may be empty, so the test has to stop here before it is dereferenced.
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 50, 1e-3f);
    EXPECT_NEAR(local->y, 0, 1e-3f);
}

}  // namespace
}  // namespace Eng
