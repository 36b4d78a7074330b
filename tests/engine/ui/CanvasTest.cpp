// Canvas scaling from the reference resolution, coordinate conversions and draw order.
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/ui/UiDrawOrder.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Eng {
namespace {

// Checks how canvases scale to the screen, convert points, and are ordered for drawing, along with
// which canvases and world labels count as live. The scale cases are table-driven: each row sets a
// screen size and match value, lays out one canvas and compares its scale. The ordering tests
// flatten the draw order into a string of object names, so a single comparison covers both
// membership and sequence. Layout follows either a direct UpdateLayout call or a harness frame,
// whereas the root order and live lists are read straight after each change.
struct ScaleCase {
    const char* name;
    int width, height;
    // 0 scales by width alone, 1 by height alone, and values between blend the two ratios in log
    // space.
    float match;
    float expectedScale;
};

// Ratios are taken against 1080 x 1920. At 540 x 960 both are 0.5, so the match value makes no
// difference; at 1080 x 2400 they are 1 and 2400 / 1920 = 1.25; at 1920 x 1080 the width ratio is
// 1920 / 1080 = 1.777778.
const ScaleCase kScaleCases[] = {
    {"reference", 1080, 1920, 0.5f, 1.0f},
    {"halfSize", 540, 960, 0.5f, 0.5f},
    {"tallMatchWidth", 1080, 2400, 0.0f, 1.0f},
    {"tallMatchHeight", 1080, 2400, 1.0f, 1.25f},
    // Log-space blend: sqrt(1 * 1.25).
    {"tallMatchBoth", 1080, 2400, 0.5f, 1.118034f},
    {"landscapeMatchWidth", 1920, 1080, 0.0f, 1.777778f},
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {
protected:
    // gtest constructs a new fixture for each case, so each row runs in a harness of its own.
    Testing::EngineHarness harness;
};

TEST_P(CanvasScale, ScalesFromTheReferenceResolution) {
    const ScaleCase& c = GetParam();
    Screen::Set(c.width, c.height, 160.0f);
    Canvas& canvas = Testing::MakeCanvas("canvas");
    canvas.SetMatchWidthOrHeight(c.match);
    // Lays out directly, since this test runs no frame that would do it.
    canvas.UpdateLayout();
    EXPECT_NEAR(canvas.scaleFactor(), c.expectedScale, 1e-4f);
    // The canvas rectangle covers the screen exactly.
    const auto corners = canvas.rectTransform().GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right, in screen pixels rather than canvas
    // units.
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[0].y, 0, 1e-2f);
    EXPECT_NEAR(corners[2].x, c.width, 1e-2f);
    EXPECT_NEAR(corners[2].y, c.height, 1e-2f);
}

// gtest needs these names to be unique and free of spaces and punctuation, which the name column
// has to respect.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasScale, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Canvas, ScreenResizeMovesAnchoredChildrenWithTheEdges) {
    Testing::EngineHarness harness;
    Canvas& canvas = Testing::MakeCanvas("canvas");
    // Once the anchors span the full width, the size's 0 means no wider or narrower than the
    // canvas; 100 is the height in canvas units.
    RectTransform& topBar = Testing::MakeRect(canvas.gameObject(), "top", {0, 0}, {0, 100});
    topBar.SetAnchors({0, 1}, {1, 1});
    // With the pivot on the top edge and the anchors at the canvas top, a zero position puts the
    // bar's upper edge exactly on the canvas edge.
    topBar.SetPivot({0.5f, 1});
    topBar.SetAnchoredPosition({0, 0});

    Screen::Set(540, 1200, 160.0f);
    harness.RunFrames(1);
    // Scale: sqrt(0.5 * 0.625); the bar still hangs from the top edge, full width.
    const auto corners = topBar.GetWorldCorners();
    EXPECT_NEAR(corners[1].y, 1200, 1e-2f);
    EXPECT_NEAR(corners[2].x, 540, 1e-2f);
    // The height stays 100 canvas units, so on screen it is about 100 * 0.559 = 55.9 pixels.
    EXPECT_NEAR(corners[1].y - corners[0].y, 100 * canvas.scaleFactor(), 1e-2f);
}

TEST(Canvas, ConvertsScreenPointsAndTheSafeArea) {
    Testing::EngineHarness harness;
    Screen::Set(540, 960, 160.0f);
    // Leaves 50 pixels free at the bottom and 960 - 50 - 860 = 50 at the top.
    Screen::SetSafeArea({0, 50, 540, 860});
    Canvas& canvas = Testing::MakeCanvas("canvas");
    // Canvas points are measured from the centre, and at scale 0.5 a pixel is two units: the top
    // right corner gives (540 - 270) / 0.5 = 540 and (960 - 480) / 0.5 = 960.
    EXPECT_EQ(canvas.ScreenToCanvasPoint({270, 480}), Vec2(0, 0));
    EXPECT_EQ(canvas.ScreenToCanvasPoint({540, 960}), Vec2(540, 960));
    EXPECT_EQ(canvas.CanvasToScreenPoint({-540, -960}), Vec2(0, 0));
    const Rect safe = canvas.SafeArea();
    // (50 - 480) / 0.5 = -860, and the height is 860 / 0.5 = 1720.
    EXPECT_NEAR(safe.y, -960 + 100, 1e-3f);
    EXPECT_NEAR(safe.height, 1720, 1e-3f);
}

TEST(Canvas, DrawsBySortingOrderThenHierarchy) {
    Testing::EngineHarness harness;
    // Created first but with the highest order, so creation order cannot explain its coming last.
    Canvas& top = Testing::MakeCanvas("top", 5);
    Canvas& first = Testing::MakeCanvas("first", 0);
    Canvas& second = Testing::MakeCanvas("second", 0);
    Testing::MakeRect(top.gameObject(), "t", {0, 0}, {10, 10}).gameObject().AddComponent<Image>();
    RectTransform& a = Testing::MakeRect(first.gameObject(), "a", {0, 0}, {10, 10});
    a.gameObject().AddComponent<Image>();
    // A child is drawn straight after its parent and before the parent's next sibling, hence "a1"
    // ahead of "b".
    Testing::MakeRect(a.gameObject(), "a1", {0, 0}, {10, 10}).gameObject().AddComponent<Image>();
    Testing::MakeRect(first.gameObject(), "b", {0, 0}, {10, 10}).gameObject().AddComponent<Image>();
    RectTransform& hidden = Testing::MakeRect(second.gameObject(), "hidden", {0, 0}, {10, 10});
    hidden.gameObject().AddComponent<Image>();
    hidden.gameObject().SetActive(false);
    Testing::MakeRect(second.gameObject(), "c", {0, 0}, {10, 10}).gameObject().AddComponent<Image>();

    std::string order;
    ForEachGraphicInDrawOrder([&](Graphic& g, Canvas&) { order += g.gameObject().name() + " "; });
    EXPECT_EQ(order, "a a1 b c t ");
}


std::string RootNames() {
    std::string names;
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) names += c->gameObject().name() + " ";
    return names;
}

// Compares addresses only. Nested canvases are found too, unlike in RootNames.
bool IsLive(const Canvas& canvas) {
    const auto& live = Canvas::live();
    return std::find(live.begin(), live.end(), &canvas) != live.end();
}

// The registry keeps hierarchy order for ties whatever order canvases were enabled in:
// scenes in load order, the kept-across-loads scene last, depth first within a scene.
TEST(Canvas, RootCanvasesKeepHierarchyOrderWhateverTheEnablingOrder) {
    Testing::EngineHarness harness;
    GameObject& holder = GameObject::Create("holder");
    Canvas& deep = Testing::MakeCanvas("deep");
    // The holder has no canvas, so "deep" remains a root canvas and takes the holder's place in
    // the hierarchy, ahead of "x".
    deep.transform().SetParent(&holder.transform(), false);
    Canvas& x = Testing::MakeCanvas("x");
    Canvas& y = Testing::MakeCanvas("y");
    Canvas& nested = Testing::MakeCanvas("nested");
    nested.transform().SetParent(&x.transform(), false);
    Canvas& kept = Testing::MakeCanvas("kept");
    DontDestroyOnLoad(kept.gameObject());
    SceneManager::Register("CanvasOrderExtra", [](Scene& scene) {
        GameObject& root = scene.CreateRoot("extra");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
    });
    auto load = harness.engine().scenes().LoadSceneAsync("CanvasOrderExtra", LoadSceneMode::Additive);
    // ASSERT rather than EXPECT, because the orders below mean nothing unless the extra scene has
    // loaded.
    ASSERT_TRUE(harness.RunUntil([&] { return load->isDone(); }, 10));
    EXPECT_EQ(RootNames(), "deep x y extra kept ");
    EXPECT_TRUE(IsLive(nested));

    // Enabled again last, still drawn in its place.
    x.SetEnabled(false);
    EXPECT_EQ(RootNames(), "deep y extra kept ");
    x.SetEnabled(true);
    EXPECT_EQ(RootNames(), "deep x y extra kept ");

    // Root objects are siblings too: index 0 puts "y" before the holder, and so before the canvas
    // inside it.
    y.transform().SetSiblingIndex(0);
    EXPECT_EQ(RootNames(), "y deep x extra kept ");

    // The canvas itself stays enabled; an inactive ancestor is enough to take it off the list.
    holder.SetActive(false);
    EXPECT_FALSE(IsLive(deep));
    EXPECT_EQ(RootNames(), "y x extra kept ");

    // Sorting order is compared before scene order, so -1 brings even the kept scene's canvas to
    // the front.
    kept.SetSortingOrder(-1);
    EXPECT_EQ(RootNames(), "kept y x extra ");

    // Out of its parent canvas it draws as a root of its own.
    nested.transform().SetParent(nullptr, false);
    EXPECT_EQ(RootNames(), "kept y x nested extra ");

    // "nested" was moved out of "x" just before, so it is not destroyed with it.
    DestroyImmediate(x.gameObject());
    EXPECT_EQ(RootNames(), "kept y nested extra ");
    auto unload = harness.engine().scenes().UnloadSceneAsync("CanvasOrderExtra");
    ASSERT_TRUE(harness.RunUntil([&] { return unload->isDone(); }, 10));
    EXPECT_EQ(RootNames(), "kept y nested ");
    // The three are "kept", "y" and "nested"; "deep" is still under the inactive holder.
    EXPECT_EQ(Canvas::live().size(), 3u);
}

TEST(WorldText, LiveLabelsAreThoseActiveAndEnabled) {
    Testing::EngineHarness harness;
    auto isLive = [](const WorldText& label) {
        const auto& live = WorldText::live();
        return std::find(live.begin(), live.end(), &label) != live.end();
    };
    GameObject& crowd = GameObject::Create("crowd");
    WorldText& a = GameObject::Create("a", crowd).AddComponent<WorldText>();
    WorldText& b = GameObject::Create("b").AddComponent<WorldText>();
    EXPECT_TRUE(isLive(a) && isLive(b));
    // Only "a" is a child of the crowd, so "b" stays live until its own component is disabled.
    crowd.SetActive(false);
    EXPECT_FALSE(isLive(a));
    b.SetEnabled(false);
    EXPECT_FALSE(isLive(b));
    crowd.SetActive(true);
    EXPECT_TRUE(isLive(a));
    DestroyImmediate(a.gameObject());
    // Asks for an empty list instead of calling isLive(a), whose reference is no longer valid. "b"
    // is still disabled, so nothing remains.
    EXPECT_TRUE(WorldText::live().empty());
}

}  // namespace
}  // namespace Eng
