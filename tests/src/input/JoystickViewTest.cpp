// The joystick's drawing: shown while a drag runs, the span's stretch and turn, the fade out.
#include "src/input/JoystickView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "src/input/InputProvider.h"
#include "tests/engine/input/InputHarness.h"

namespace Halvren::Input {
namespace {

using Eng::Vec2;

// Checks what a joystick view draws for scripted drags: when its two images show, where they sit,
// how the span stretches and turns, and how both animate after the release. SetUp initialises
// provider and stick, binds the stick, builds the canvas with marker and span, and injects the
// view before handing it sizes and images. Touches then pass from the provider through the stick
// to the view. The tests run one frame before the first press, which gives the view its start-up
// frame.
class JoystickViewTest : public testing::Test {
protected:
    void SetUp() override {
        provider->Initialize();
        joystick->Initialize();
        container.Bind<Joystick>().FromInstance(joystick);

        Eng::GameObject& canvas = Eng::GameObject::Create("Canvas");
        canvas.AddComponent<Eng::Canvas>();
        Eng::GameObject& markerObject = canvas.CreateChild("Marker");
        marker = &markerObject.AddComponent<Eng::Image>();
        Eng::GameObject& spanObject = canvas.CreateChild("Span");
        span = &spanObject.AddComponent<Eng::Image>();
        // The height of 100 enters the stretch, so changing it shifts the scales expected in the
        // span and end curve tests.
        span->rectTransform().SetSizeDelta({20.0f, 100.0f});

        view = &canvas.AddComponent<JoystickView>();
        container.Inject(static_cast<Eng::IInjectable&>(*view));
        view->SetSize(100.0f);
        view->SetThreshold(5.0f);
        view->SetOriginMarker(marker->rectTransform());
        view->SetSpan(span->rectTransform());
        view->AddImage(*marker);
        view->AddImage(*span);
    }

    void Press(Vec2 at) {
        harness.touch().FeedTouchBegan(1, at);
        harness.RunFrames(1);
    }
    void MoveTo(Vec2 at) {
        harness.touch().FeedTouchMoved(1, at);
        harness.RunFrames(1);
    }
    float SpanScaleX() const { return span->rectTransform().localScale().x; }

    Eng::Testing::InputHarness harness;
    std::shared_ptr<InputProvider> provider = std::make_shared<InputProvider>();
    std::shared_ptr<Joystick> joystick = std::make_shared<Joystick>(provider);
    Eng::Container container;
    Eng::Ref<Eng::Image> marker;
    Eng::Ref<Eng::Image> span;
    Eng::Ref<JoystickView> view;
};

// The 100 and 5 were set on the view and not on the stick, so reading them from the stick proves
// the copy.
TEST_F(JoystickViewTest, StartsHiddenWithTheSizesCopiedIntoTheJoystick) {
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(joystick->Size(), 100.0f);
    EXPECT_FLOAT_EQ(joystick->Threshold(), 5.0f);
    EXPECT_FLOAT_EQ(marker->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(span->alpha(), 0.0f);
}

struct SpanCase {
    const char* label;
    float distance;
    float scale;
};

class JoystickViewSpan : public JoystickViewTest, public testing::WithParamInterface<SpanCase> {};

// Span height 100, coefficient 4: the stretch is distance / 25, never below 1.
TEST_P(JoystickViewSpan, StretchesWithTheDistanceButNeverBelowOne) {
    harness.RunFrames(1);
    Press({500, 500});
    MoveTo({500 + GetParam().distance, 500});
    harness.RunFrames(1);  // the follow routine's step of this frame
    EXPECT_NEAR(SpanScaleX(), GetParam().scale, 1e-4);
    EXPECT_GE(SpanScaleX(), 1.0f);
}

// A distance of 10 gives 10 / 25 = 0.4, which is raised to 1, and 50 gives 2. The drag of 300 is
// first cut to the stick's size of 100, hence 4 and not 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickViewSpan,
    testing::Values(SpanCase{"NoMotion", 0.0f, 1.0f}, SpanCase{"Short", 10.0f, 1.0f},
                    SpanCase{"AtOne", 25.0f, 1.0f}, SpanCase{"Half", 50.0f, 2.0f},
                    SpanCase{"ClampedToTheSize", 300.0f, 4.0f}),
    [](const testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.label); });

TEST_F(JoystickViewTest, ShowsAtTheStartAndTurnsTowardsTheStick) {
    harness.RunFrames(1);
    Press({300, 400});
    // The press alone shows the marker, before there is any motion.
    EXPECT_FLOAT_EQ(marker->alpha(), 1.0f);
    EXPECT_EQ(marker->rectTransform().position(), Eng::Vec3(300, 400, 0));
    EXPECT_EQ(span->rectTransform().position(), Eng::Vec3(300, 400, 0));
    MoveTo({300, 450});
    harness.RunFrames(1);
    // Straight up: 90 + 180 degrees for the span, 90 for the marker.
    EXPECT_NEAR(span->rectTransform().localEulerAngles().z, 270.0f, 1e-3);
    EXPECT_NEAR(marker->rectTransform().localEulerAngles().z, 90.0f, 1e-3);
}

TEST_F(JoystickViewTest, TheEndShrinksTheSpanAndFadesOutOverAFifthOfASecond) {
    harness.RunFrames(1);
    Press({500, 500});
    MoveTo({560, 500});
    harness.RunFrames(1);
    // The drag of 60 gives 60 / 25 = 2.4, so there is a stretch to shrink from.
    ASSERT_GT(SpanScaleX(), 2.0f);
    harness.touch().FeedTouchEnded(1, {560, 500});
    // Three frames are 0.05 s, a quarter of the fade, so the alpha must lie strictly between its
    // two ends.
    harness.RunFrames(3);
    EXPECT_LT(marker->alpha(), 1.0f);
    EXPECT_GT(marker->alpha(), 0.0f);
    harness.RunFrames(12);  // 0.25 s in all
    EXPECT_FLOAT_EQ(SpanScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(marker->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(span->alpha(), 0.0f);
}

// The second press comes two frames into the fade. The 20 frames after it last about 0.33 s,
// longer than the fade, so an animation left running would have brought the alpha to 0.
TEST_F(JoystickViewTest, ANewDragStopsTheEndAnimations) {
    harness.RunFrames(1);
    Press({500, 500});
    MoveTo({560, 500});
    harness.touch().FeedTouchEnded(1, {560, 500});
    harness.RunFrames(2);
    harness.touch().FeedTouchBegan(2, {100, 100});
    harness.RunFrames(20);
    EXPECT_FLOAT_EQ(marker->alpha(), 1.0f);
}

// Hidden before the first frame. The same drag of 60 stretches a visible span to 2.4, but here the
// scale must stay at 1 as well as the alpha at 0.
TEST_F(JoystickViewTest, AnInvisibleViewDrawsNothing) {
    view->SetVisible(false);
    harness.RunFrames(1);
    Press({500, 500});
    MoveTo({560, 500});
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(marker->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(SpanScaleX(), 1.0f);
}

struct EndCurveCase {
    const char* label;
    std::optional<Eng::Ease> defaultEase;  // none: the library's own default
};

class JoystickViewEndCurve : public JoystickViewTest,
                             public testing::WithParamInterface<EndCurveCase> {};

// Both end animations start on the frame the drag ends and follow the tween library's default
// curve, whichever it is, from where they were to a span of 1 and a transparent image.
TEST_P(JoystickViewEndCurve, FollowsTheTweenLibrarysDefaultCurve) {
    // The default is a setting of the tween library and not of the view. It is set and read back
    // before the drag ends, so the expected curve is the one in force when the animations begin.
    if (GetParam().defaultEase) Eng::Tweens::SetDefaultEase(*GetParam().defaultEase);
    const Eng::Ease ease = Eng::Tweens::DefaultEase();
    harness.RunFrames(1);
    Press({500, 500});
    MoveTo({600, 500});
    const float from = SpanScaleX();
    // The formula in the loop starts from this value: 100 / 25 = 4. An ASSERT, since a wrong start
    // would make the later comparisons meaningless.
    ASSERT_NEAR(from, 4.0f, 1e-4);

    harness.touch().FeedTouchEnded(1, {600, 500});
    double elapsed = 0.0;
    // Fifteen frames are 0.25 s against a duration of 0.2 s, so the last few check that the values
    // hold once the end is reached.
    for (int frame = 0; frame < 15; ++frame) {
        harness.RunFrames(1);
        elapsed += Eng::Time::deltaTime();
        // Time is added after the frame has run, so the animations must already have advanced in
        // the frame of the release. With Linear, frame 0 gives t = (1/60) / 0.2, about 0.083: the
        // alpha is then 0.917 and the span 4 - 3 * 0.083 = 3.75. The cap at 1 keeps the curve from
        // being evaluated past its end.
        const float t = std::min(static_cast<float>(elapsed / JoystickView::kEndDuration), 1.0f);
        const float eased = Eng::Evaluate(ease, t);
        EXPECT_NEAR(marker->alpha(), 1.0f - eased, 1e-4) << "frame " << frame;
        EXPECT_NEAR(span->alpha(), 1.0f - eased, 1e-4) << "frame " << frame;
        EXPECT_NEAR(SpanScaleX(), from + (1.0f - from) * eased, 1e-4) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(SpanScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(marker->alpha(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickViewEndCurve,
    testing::Values(EndCurveCase{"LibraryDefault", std::nullopt},
                    EndCurveCase{"Linear", Eng::Ease::Linear},
                    EndCurveCase{"InCubic", Eng::Ease::InCubic}),
    [](const testing::TestParamInfo<EndCurveCase>& info) { return std::string(info.param.label); });

// Removes the view component alone; the canvas and both images live on and can still be read. The
// two animations part ways here: the fade stops where it was, while the span's tween runs to its
// end.
TEST_F(JoystickViewTest, ADestroyedViewLeavesItsFadeUnfinishedAndUntouched) {
    harness.RunFrames(1);
    Press({500, 500});
    MoveTo({560, 500});
    harness.touch().FeedTouchEnded(1, {560, 500});
    harness.RunFrames(2);
    const float alpha = marker->alpha();
    // Guards the comparison below: if the fade were already over, an unchanged alpha would prove
    // nothing.
    ASSERT_GT(alpha, 0.0f);
    Eng::DestroyImmediate(*view.Get());
    harness.RunFrames(20);
    EXPECT_FLOAT_EQ(marker->alpha(), alpha);
    EXPECT_FLOAT_EQ(SpanScaleX(), 1.0f);  // the span's own tween still ends
}

}  // namespace
}  // namespace Halvren::Input
