// The sliding panel: its travel, slides, and the timed round trip.
#include "src/core/uitools/SlideOutRectangle.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

// Places a 400 by 200 panel on a canvas and checks where SlideOutRectangle moves it, frame by
// frame, at 60 frames per second. The component is added while the panel is inactive, so a test
// can set its fields first and then call Wake, which activates the panel and records the laid-out
// position as start. Later positions are compared with start, and callbacks and events show when a
// slide or a round trip has ended.
class SlideOutRectangleTest : public ::testing::Test {
protected:
    SlideOutRectangleTest() {
        Eng::GameObject& canvas = Eng::GameObject::Create("canvas");
        canvas.AddComponent<Eng::RectTransform>();
        // The layout is run by hand so that the canvas has its size before the panel is placed in
        // it.
        canvas.AddComponent<Eng::Canvas>().UpdateLayout();
        panel = &Eng::GameObject::Create("panel", canvas);
        body = &panel->AddComponent<Eng::RectTransform>();
        body->SetSizeDelta({400, 200});
        body->SetAnchoredPosition({0, -860});  // a bar at the bottom of the screen
        panel->SetActive(false);
        slider = &panel->AddComponent<SlideOutRectangle>();
    }
    void Wake() {
        panel->SetActive(true);
        start = body->position();
    }
    Eng::Vec3 Position() const { return body->position(); }

    Eng::Testing::EngineHarness harness;
    Eng::GameObject* panel;
    Eng::RectTransform* body;
    SlideOutRectangle* slider;
    Eng::Vec3 start{0.0f};
    std::vector<std::string> events;
};

TEST_F(SlideOutRectangleTest, TheLaidOutPlaceIsTheStartState) {
    slider->slidingDirection = SlidingDirection::Upside;
    slider->normalizedSlidingPart = 0.5f;
    slider->isActiveAtStartup = false;
    Wake();
    // Half of the panel's height of 200 is a travel of 100 upwards. The sliding anchor lies midway
    // along it, 50 above the start.
    EXPECT_EQ(slider->transitionVector(), Eng::Vec3(0, 100, 0));
    EXPECT_EQ(slider->slidingAnchor(), start + Eng::Vec3(0, 50, 0));
    EXPECT_FALSE(slider->IsCurrentlyOut());

    // The extra value extends the travel at both ends: out is 100 + 10 = 110 above the start, and
    // in is 10 below it.
    slider->additionalSlideValue = 10.0f;
    slider->SetSliderState(true, 0.5f);
    // Half a second is 30 frames; the one extra frame lets the slide reach its end.
    harness.RunFrames(31);
    EXPECT_NEAR(Position().y, start.y + 110.0f, 1e-3f);
    EXPECT_TRUE(slider->IsCurrentlyOut());
    slider->SetSliderState(false);
    harness.RunFrames(61);
    EXPECT_NEAR(Position().y, start.y - 10.0f, 1e-3f);
}

TEST_F(SlideOutRectangleTest, ToggleForSlidesOutWaitsInRealTimeAndComesBack) {
    slider->slidingDirection = SlidingDirection::Right;
    slider->onTogglingOn.AddListener([this] { events.push_back("on"); });
    slider->onTogglingOff.AddListener([this] { events.push_back("off"); });
    Wake();
    Eng::Time::SetTimeScale(1.0);
    bool done = false;
    // The argument is the time spent waiting outside. With a slide of one second each way, the
    // trip is about 60 frames out, 60 waiting and 60 back, so the checks at 61, 91, 131 and 191
    // frames fall after the slide out, in the wait, on the way back and after the end.
    slider->ToggleSliderFor(1.0f, [&] { done = true; });
    EXPECT_TRUE(slider->IsCurrentlyOut());
    harness.RunFrames(61);  // slid out by its width
    EXPECT_NEAR(Position().x, start.x + 400.0f, 1e-3f);
    harness.RunFrames(30);  // waiting
    EXPECT_NEAR(Position().x, start.x + 400.0f, 1e-3f);
    EXPECT_TRUE(slider->IsCurrentlyOut());
    harness.RunFrames(40);  // the wait is over: sliding back in
    EXPECT_FALSE(slider->IsCurrentlyOut());
    EXPECT_FALSE(done);
    harness.RunFrames(60);
    EXPECT_TRUE(done);
    EXPECT_NEAR(Position().x, start.x, 1e-3f);
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
}

TEST_F(SlideOutRectangleTest, ToggleWhenOutComesBackAfterTheWait) {
    slider->slidingDirection = SlidingDirection::Downside;
    slider->isActiveAtStartup = true;
    Wake();
    bool done = false;
    slider->ToggleSliderFor(0.5f, [&] { done = true; });
    // The panel starts out, so there is no first slide: 25 frames are still inside the 30 frame
    // wait, and 95 are past the wait plus the 60 frame slide.
    harness.RunFrames(25);
    EXPECT_EQ(Position(), start);
    harness.RunFrames(70);
    EXPECT_TRUE(done);
    EXPECT_NEAR(Position().y, start.y + 200.0f, 1e-3f);  // "in" lies against the direction
}

TEST_F(SlideOutRectangleTest, ANewSlideCancelsAPendingReturn) {
    Wake();
    bool done = false;
    slider->ToggleSliderFor(0.5f, [&] { done = true; });
    // After 70 frames the slide out is over and the half second wait, which ends at about frame
    // 90, is still running.
    harness.RunFrames(70);
    slider->SetSliderState(true, 0.1f);  // stays out
    // Long enough for the cancelled return to have waited and slid back, had it still been
    // pending.
    harness.RunFrames(120);
    EXPECT_FALSE(done);
    EXPECT_TRUE(slider->IsCurrentlyOut());
    EXPECT_NEAR(Position().y, start.y + 200.0f, 1e-3f);
}

TEST_F(SlideOutRectangleTest, DestroyingItFinishesItsSlides) {
    Wake();
    bool done = false;
    slider->SetSliderState(true, 1.0f, [&] { done = true; });
    // Only 5 of 60 frames have run, so the full travel checked below comes from finishing the
    // slide, not from stopping it where it was.
    harness.RunFrames(5);
    Eng::Destroy(*slider);
    harness.RunFrames(1);
    EXPECT_TRUE(done);
    EXPECT_NEAR(Position().y, start.y + 200.0f, 1e-3f);
}


// Destroyed while a round trip waits to come back: the trip ends at once, back in its place.
TEST_F(SlideOutRectangleTest, DestroyingItDuringARoundTripEndsTheTripInItsPlace) {
    for (int framesBeforeDestroy : {5, 70}) {  // while sliding out; while waiting out
        SCOPED_TRACE(framesBeforeDestroy);
        // Only the first pass needs Wake. In the second the panel is already active and back in
        // its place, so start still holds.
        if (!panel->activeSelf()) Wake();
        bool done = false;
        slider->ToggleSliderFor(2.0f, [&] { done = true; });
        harness.RunFrames(framesBeforeDestroy);
        Eng::Destroy(*slider);
        harness.RunFrames(1);
        EXPECT_TRUE(done);
        EXPECT_FALSE(Eng::Tweens::IsTweening(*body));
        EXPECT_NEAR(Position().y, start.y, 1e-3f);
        // These frames reach past the two second wait, which would end at about frame 180, so a
        // return left behind would show as movement.
        harness.RunFrames(200);
        EXPECT_NEAR(Position().y, start.y, 1e-3f);
        // The old component is gone, so the next pass needs a new one; the pointer must not be
        // used in between.
        slider = &panel->AddComponent<SlideOutRectangle>();
    }
}

}  // namespace
}  // namespace Vorn::Core
