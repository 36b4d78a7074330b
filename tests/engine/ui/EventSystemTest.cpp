// Pointer routing: topmost target across canvases, blocking, clicks, drags and hover.
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Eng {
namespace {

// Records every pointer event it receives, by kind.
struct Recorder : Component,
                  PointerDownHandler,
                  PointerUpHandler,
                  PointerClickHandler,
                  BeginDragHandler,
                  DragHandler,
                  EndDragHandler,
                  PointerEnterHandler,
                  PointerExitHandler {
    // Set by the test right after AddComponent. Note uses it without a null check, so it must be
    // set before the first pointer event arrives and must outlive the last one.
    std::vector<std::string>* log = nullptr;
    // Entries read "panel:down": the name of the object that handled the event, which need not be
    // the one that was hit.
    void Note(const char* what) { log->push_back(gameObject().name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
};

// Handles clicks but not presses, so a press on its object goes on to a handler further up. That
// lets a test give press and click different handlers.
struct ClickOnly : Component, PointerClickHandler {
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// Gives each test its own harness and a list of the buttons clicked. Tests build their canvases,
// send pointer events, then compare the list, which shows which buttons reacted and in what order.
class PointerRouting : public ::testing::Test {
protected:
    // The image gives the button an area the pointer can hit and is the graphic that gets tinted.
    // The listener keeps its own copy of the name, since the parameter is a reference that may be
    // gone by the time a click comes.
    Button& MakeButton(Canvas& canvas, const std::string& name, Vec2 centre, Vec2 size) {
        RectTransform& rt = Testing::MakeRect(canvas.gameObject(), name, centre, size);
        rt.gameObject().AddComponent<Image>();
        Button& b = rt.gameObject().AddComponent<Button>();
        b.onClick().AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    EventSystem& events() { return EventSystem::Current(); }

    Testing::EngineHarness harness;
    std::vector<std::string> clicks;
};

TEST_F(PointerRouting, TheTopmostCanvasTakesTheClick) {
    Canvas& low = Testing::MakeCanvas("low", 0);
    Canvas& high = Testing::MakeCanvas("high", 1);
    // Made first, but above: sorting order decides between root canvases.
    MakeButton(high, "highButton", {0, 0}, {200, 200});
    MakeButton(low, "lowButton", {50, 0}, {400, 200});

    // The high button spans x from -100 to 100 and the low one from -150 to 250, so 0 lies on both
    // and 180 on the low one alone.
    events().Click(Testing::ScreenAt({0, 0}));
    events().Click(Testing::ScreenAt({180, 0}));  // outside the high button only
    EXPECT_EQ(clicks, (std::vector<std::string>{"highButton", "lowButton"}));
}

TEST_F(PointerRouting, LaterSiblingsAndChildrenLieOnTop) {
    Canvas& canvas = Testing::MakeCanvas("canvas");
    // Both buttons cover the same area, so sibling order alone decides which is hit.
    MakeButton(canvas, "first", {0, 0}, {200, 200});
    MakeButton(canvas, "second", {0, 0}, {200, 200});
    events().Click(Testing::ScreenAt({0, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"second"}));
    // Reordering counts for the very next click, without a frame in between.
    canvas.gameObject().Find("first")->transform().SetAsLastSibling();
    events().Click(Testing::ScreenAt({0, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"second", "first"}));
}

TEST_F(PointerRouting, ADisabledButtonOnTopSwallowsTheClick) {
    Canvas& low = Testing::MakeCanvas("low", 0);
    Canvas& high = Testing::MakeCanvas("high", 1);
    MakeButton(low, "below", {0, 0}, {200, 200});
    Button& top = MakeButton(high, "top", {0, 0}, {200, 200});
    // A button that is not interactable is still hit, so it stops the click from reaching the one
    // below.
    top.SetInteractable(false);
    events().Click(Testing::ScreenAt({0, 0}));
    EXPECT_TRUE(clicks.empty());
    // Neither does a button whose canvas group is not interactable...
    top.SetInteractable(true);
    high.gameObject().AddComponent<CanvasGroup>().SetInteractable(false);
    events().Click(Testing::ScreenAt({0, 0}));
    EXPECT_TRUE(clicks.empty());
    // ...but a group that lets pointers through hands the click to what lies below.
    high.gameObject().GetComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    // The group is still not interactable here; turning off raycast blocking alone is what lets
    // the click through.
    events().Click(Testing::ScreenAt({0, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));
}

TEST_F(PointerRouting, NonTargetsAndInactiveObjectsLetThePointerThrough) {
    Canvas& canvas = Testing::MakeCanvas("canvas");
    MakeButton(canvas, "button", {0, 0}, {200, 200});
    // Made after the button and larger, so it would take the click if its image were a raycast
    // target.
    RectTransform& overlay = Testing::MakeRect(canvas.gameObject(), "overlay", {0, 0}, {500, 500});
    Image& image = overlay.gameObject().AddComponent<Image>();
    image.SetRaycastTarget(false);
    // Lies above both others and covers the point, so being inactive is the sole reason it is
    // passed over.
    Button& hidden = MakeButton(canvas, "hidden", {0, 0}, {500, 500});
    hidden.gameObject().SetActive(false);
    events().Click(Testing::ScreenAt({0, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"button"}));
}

TEST_F(PointerRouting, ALabelOnAButtonPassesThePressToTheButton) {
    Canvas& canvas = Testing::MakeCanvas("canvas");
    Button& b = MakeButton(canvas, "button", {0, 0}, {300, 100});
    // Covers the whole button and, as a child, lies on top of it, so the press lands on the label
    // first.
    RectTransform& label = Testing::MakeRect(b.gameObject(), "label", {0, 0}, {300, 100});
    Text& text = label.gameObject().AddComponent<Text>();
    text.SetText("Next");
    text.SetRaycastTarget(true);  // even as a target, the handler is found up the hierarchy
    events().Click(Testing::ScreenAt({0, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"button"}));
}

TEST_F(PointerRouting, ReleasingElsewhereIsNoClick) {
    Canvas& canvas = Testing::MakeCanvas("canvas");
    MakeButton(canvas, "a", {-200, 0}, {100, 100});
    MakeButton(canvas, "b", {200, 0}, {100, 100});
    // Two gestures start on "a": the first ends on the other button, the second on empty canvas.
    // Neither button may report a click, not even "b", which the release does hit.
    events().PointerDown(Testing::ScreenAt({-200, 0}), 0);
    events().PointerUp(Testing::ScreenAt({200, 0}), 0);
    events().PointerDown(Testing::ScreenAt({-200, 0}), 0);
    events().PointerUp(Testing::ScreenAt({-500, 0}), 0);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerRouting, AShortMoveIsAClickALongOneADrag) {
    std::vector<std::string> log;
    Canvas& canvas = Testing::MakeCanvas("canvas");
    RectTransform& panel = Testing::MakeRect(canvas.gameObject(), "panel", {0, 0}, {600, 600});
    panel.gameObject().AddComponent<Image>();
    panel.gameObject().AddComponent<Recorder>().log = &log;
    // The image hit is a child; the events go up to the panel that handles them.
    Testing::MakeRect(panel.gameObject(), "item", {0, 0}, {100, 100})
        .gameObject()
        .AddComponent<Image>();

    // Five units stay below the drag threshold, so no drag events appear and the release counts as
    // a click. The exit comes last because lifting the pointer also ends its hover.
    events().PointerDown(Testing::ScreenAt({0, 0}), 0);
    events().PointerMove(Testing::ScreenAt({5, 0}), 0);
    events().PointerUp(Testing::ScreenAt({5, 0}), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:enter", "panel:down", "panel:up",
                                             "panel:click", "panel:exit"}));
    log.clear();

    // The move to 30 crosses the threshold and brings both the begin and the first drag; the move
    // to 60 adds the second drag.
    events().PointerDown(Testing::ScreenAt({0, 0}), 0);
    events().PointerMove(Testing::ScreenAt({30, 0}), 0);
    events().PointerMove(Testing::ScreenAt({60, 0}), 0);
    events().PointerUp(Testing::ScreenAt({60, 0}), 0);
    // The click still comes after a long drag, because the panel handles both press and drag and
    // the release is still over it. The end of the drag follows the click. At 60 the pointer has
    // left the item, whose half width is 50, yet no second enter is logged since the panel remains
    // under it.
    EXPECT_EQ(log, (std::vector<std::string>{"panel:enter", "panel:down", "panel:begin",
                                             "panel:drag", "panel:drag", "panel:up",
                                             "panel:click", "panel:end", "panel:exit"}));
}

TEST_F(PointerRouting, PressAndClickMustMeetAtTheSameHandler) {
    std::vector<std::string> log;
    Canvas& canvas = Testing::MakeCanvas("canvas");
    RectTransform& panel = Testing::MakeRect(canvas.gameObject(), "panel", {0, 0}, {600, 600});
    panel.gameObject().AddComponent<Image>();
    panel.gameObject().AddComponent<Recorder>().log = &log;
    // Sits in the middle of the panel, covering x from -50 to 50, so the centre hits the item and
    // 200 hits the bare panel.
    RectTransform& item = Testing::MakeRect(panel.gameObject(), "item", {0, 0}, {100, 100});
    item.gameObject().AddComponent<Image>();
    ClickOnly& itemClicks = item.gameObject().AddComponent<ClickOnly>();
    // The panel is the nearest press handler, the item the nearest click handler: no click.
    events().Click(Testing::ScreenAt({0, 0}), 0);
    // The press went past the item to the panel, while the search for a click handler stops at the
    // item. The two differ, so neither of them gets a click.
    EXPECT_EQ(itemClicks.clicks, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:enter", "panel:down", "panel:up",
                                             "panel:exit"}));
    // Beside the item the panel is both.
    log.clear();
    events().Click(Testing::ScreenAt({200, 0}), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:enter", "panel:down", "panel:up",
                                             "panel:click", "panel:exit"}));
}

TEST_F(PointerRouting, ADragStartedOnAButtonCancelsItsClick) {
    std::vector<std::string> log;
    Canvas& canvas = Testing::MakeCanvas("canvas");
    RectTransform& list = Testing::MakeRect(canvas.gameObject(), "list", {0, 0}, {600, 600});
    list.gameObject().AddComponent<Image>();
    list.gameObject().AddComponent<Recorder>().log = &log;
    // The button handles the press and the list behind it handles the drag, which splits the
    // gesture between two objects.
    RectTransform& row = Testing::MakeRect(list.gameObject(), "row", {0, 0}, {200, 100});
    row.gameObject().AddComponent<Image>();
    row.gameObject().AddComponent<Button>().onClick().AddListener([&] { clicks.push_back("row"); });

    events().PointerDown(Testing::ScreenAt({0, 0}), 0);
    // The row reaches 50 units up from its centre, so at 40 the pointer is still on the button
    // when it is released. The missing click is therefore due to the drag and not to leaving the
    // button.
    events().PointerMove(Testing::ScreenAt({0, 40}), 0);
    events().PointerUp(Testing::ScreenAt({0, 40}), 0);
    EXPECT_TRUE(clicks.empty());
    // No down or up for the list: the button, being nearer, took the press. Drag events pass over
    // the button, which does not handle them.
    EXPECT_EQ(log, (std::vector<std::string>{"list:enter", "list:begin", "list:drag",
                                             "list:end", "list:exit"}));
}

TEST_F(PointerRouting, CancellingAPressClicksNothing) {
    Canvas& canvas = Testing::MakeCanvas("canvas");
    MakeButton(canvas, "button", {0, 0}, {200, 200});
    events().PointerDown(Testing::ScreenAt({0, 0}));
    // Drops the pending press, so the release that follows at the same point has nothing to
    // complete.
    events().CancelPointer();
    events().PointerUp(Testing::ScreenAt({0, 0}));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerRouting, ClickObjectActsLikeAFingerOnTheObject) {
    Canvas& canvas = Testing::MakeCanvas("canvas");
    Button& under = MakeButton(canvas, "under", {0, 0}, {200, 200});
    // Returns true when the object actually receives the click.
    EXPECT_TRUE(events().ClickObject(under.gameObject()));
    // A later sibling that extends beyond the first button on all sides, leaving no part of it
    // reachable.
    MakeButton(canvas, "cover", {0, 0}, {300, 300});
    EXPECT_FALSE(events().ClickObject(under.gameObject()));
    // The refused call clicked nothing at all: the covering button did not get the click in place
    // of its target.
    EXPECT_EQ(clicks, (std::vector<std::string>{"under"}));
}

TEST_F(PointerRouting, ButtonListenersCanBeRemovedOneByOneOrAll) {
    Canvas& canvas = Testing::MakeCanvas("canvas");
    Button& b = MakeButton(canvas, "b", {0, 0}, {200, 200});
    int extra = 0;
    const ListenerId id = b.onClick().AddListener([&] { ++extra; });
    // A listener that removes every listener while the click runs: the others still run once.
    b.onClick().AddListener([&] { b.onClick().RemoveAllListeners(); });
    // Runs the listeners directly, with no pointer involved. MakeButton's own listener is one of
    // them, which is why clicks has an entry too.
    b.Press();
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(clicks.size(), 1u);
    // The first press emptied the list, so both counters stand still from here on.
    b.Press();
    EXPECT_EQ(extra, 1);
    // Removing an id that is already gone is harmless and reports false.
    EXPECT_FALSE(b.onClick().RemoveListener(id));
}

TEST_F(PointerRouting, ButtonShowsItsStateTints) {
    Canvas& canvas = Testing::MakeCanvas("canvas");
    Button& b = MakeButton(canvas, "b", {0, 0}, {200, 200});
    // A copy, so the changes below take effect only through SetColors.
    ColorBlock colors = b.colors();
    // With no fade the tint jumps straight to its target; otherwise the checks, which run no
    // frames, would see a colour partway.
    colors.fadeDuration = 0.0f;
    colors.disabledColor = Color{0.2f, 0.2f, 0.2f, 1.0f};
    b.SetColors(colors);
    Graphic& image = *b.targetGraphic();
    events().PointerDown(Testing::ScreenAt({0, 0}), 0);
    EXPECT_EQ(image.tint(), colors.pressedColor);
    events().PointerUp(Testing::ScreenAt({0, 0}), 0);
    EXPECT_EQ(image.tint(), colors.normalColor);
    // Changes the tint at once, without waiting for a pointer event.
    b.SetInteractable(false);
    EXPECT_EQ(image.tint(), colors.disabledColor);
    EXPECT_EQ(image.drawColor(), colors.disabledColor);
}

TEST_F(PointerRouting, DragBlockingIsAskedOfTheElementUnderThePointer) {
    // Lets the test switch its answer between queries. It sits on the window, which has no graphic
    // of its own, so it can be reached only through a child that is hit.
    struct Blocker : Component, DragBlocker {
        bool blocking = true;
        bool IsBlockingDrag() const override { return blocking; }
    };
    Canvas& canvas = Testing::MakeCanvas("canvas");
    RectTransform& window = Testing::MakeRect(canvas.gameObject(), "window", {0, 0}, {400, 400});
    Blocker& blocker = window.gameObject().AddComponent<Blocker>();
    Testing::MakeRect(window.gameObject(), "image", {0, 0}, {100, 100})
        .gameObject()
        .AddComponent<Image>();
    // The hit lands on the image, and the question is passed up the hierarchy to the window's
    // blocker.
    EXPECT_TRUE(events().IsDragBlockedAt(Testing::ScreenAt({0, 0})));
    // 150 is inside the window, whose half width is 200, but outside the image, whose half width
    // is 50. With nothing hit there is no element to ask, even though the blocker would say yes.
    EXPECT_FALSE(events().IsDragBlockedAt(Testing::ScreenAt({150, 0})));  // no target there
    // The blocker is asked anew on each query, so the change shows at the same point straight
    // away.
    blocker.blocking = false;
    EXPECT_FALSE(events().IsDragBlockedAt(Testing::ScreenAt({0, 0})));
}

}  // namespace
}  // namespace Eng
