// The sliding and bumping faders, alone and driving a window.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "src/ui/BumpCrossFader.h"
#include "src/ui/SlideFader.h"
#include "tests/src/ui/UiTestScene.h"

namespace Vorn::Ui {
namespace {

// Plays the fade-in and fade-out of the sliding and bumping faders at 60 frames a second and reads
// position, scale, alpha and the number of finished fades between the frames. A fader reports back
// through the callback given to FadeIn or FadeOut: it runs once when the fade ends, and not at all
// when another fade takes over or the fader is destroyed. The last test puts a BumpCrossFader into
// a window template, where the end of the fade decides when the window is destroyed.
class SlideFaderTest : public ::testing::Test {
protected:
    template <class F>
    F& MakeFader(int delta, bool invert) {
        Eng::GameObject& go = Eng::GameObject::Create("window");
        go.SetActive(false);
        // The resting place that the checks measure from: 300 below it is y = 200, and 300 to the
        // right of it is x = 400.
        go.transform().SetLocalPosition({100, 500, 0});
        F& f = go.AddComponent<F>();
        f.delta = delta;
        f.invert = invert;
        go.SetActive(true);  // wakes: the delta's sign is settled now
        return f;
    }
    Eng::Testing::EngineHarness harness;
};

TEST_F(SlideFaderTest, BottomUpWith300SlidesInFromBelowAndOutDownwards) {
    auto& fader = MakeFader<BottomUpFader>(300, false);
    Eng::Transform& t = fader.transform();
    int done = 0;
    fader.FadeIn([&] { ++done; });
    EXPECT_FLOAT_EQ(t.localPosition().y, 200.0f);  // 300 below its place
    harness.RunFrames(6);                          // 0.1 s: on its way up
    EXPECT_GT(t.localPosition().y, 200.0f);
    EXPECT_LT(t.localPosition().y, 500.0f);
    // That makes 13 frames, about 0.217 s, so the slide lasts longer than 0.1 s but no longer than
    // this.
    harness.RunFrames(7);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(t.localPosition().y, 500.0f);

    fader.FadeOut([&] { ++done; });
    harness.RunFrames(6);
    EXPECT_LT(t.localPosition().y, 500.0f);  // leaving downwards
    EXPECT_GT(t.localPosition().y, 200.0f);
    harness.RunFrames(7);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(t.localPosition().y, 500.0f);  // put back where it started
    // A vertical slide must leave the other axis alone.
    EXPECT_FLOAT_EQ(t.localPosition().x, 100.0f);
}

TEST_F(SlideFaderTest, InvertedRightLeftComesFromTheRight) {
    auto& fader = MakeFader<RightLeftFader>(300, true);
    fader.FadeIn({});
    // With invert the start lies on the positive side, 100 + 300 = 400, while the fader that was
    // not inverted above starts at its place minus 300.
    EXPECT_FLOAT_EQ(fader.transform().localPosition().x, 400.0f);
    EXPECT_FLOAT_EQ(fader.transform().localPosition().y, 500.0f);
    harness.RunFrames(15);
    EXPECT_FLOAT_EQ(fader.transform().localPosition().x, 100.0f);
}

TEST_F(SlideFaderTest, AFadeStartedDuringAnotherEndsAtThePlace) {
    auto& fader = MakeFader<BottomUpFader>(300, false);
    int outs = 0;
    fader.FadeOut([&] { ++outs; });
    harness.RunFrames(5);
    // The window has already moved when this fade begins. It must still end at the original 500,
    // not at the spot where it was interrupted, and the replaced fade-out must not call back.
    fader.FadeIn({});  // shown again before it got away
    harness.RunFrames(20);
    EXPECT_EQ(outs, 0);
    EXPECT_FLOAT_EQ(fader.transform().localPosition().y, 500.0f);
}

class BumpCrossFaderTest : public ::testing::Test {
protected:
    BumpCrossFaderTest() : object(Eng::GameObject::Create("window")) {
        fader = &object.AddComponent<BumpCrossFader>();
    }
    Eng::Testing::EngineHarness harness;
    Eng::GameObject& object;
    BumpCrossFader* fader;
};

TEST_F(BumpCrossFaderTest, GrowsInWithItsGroupAndFadesOut) {
    // The test adds no group itself, so the fader has to provide one; the alpha checks below
    // dereference it.
    ASSERT_NE(fader->group(), nullptr);
    object.SetActive(false);
    int done = 0;
    fader->FadeIn([&] { ++done; });
    EXPECT_TRUE(object.activeSelf());
    // FadeIn switches the object on and sets the starting scale and alpha within the call, before
    // a frame has run.
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(fader->group()->alpha(), 0.0f);
    harness.RunFrames(7);  // past the 0.1 s alpha fade, not past the 0.2 s growth
    EXPECT_FLOAT_EQ(fader->group()->alpha(), 1.0f);
    EXPECT_EQ(done, 0);
    // 13 frames are 0.217 s, past the growth too. The callback waits for the longer of the two
    // animations.
    harness.RunFrames(6);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.0f);

    fader->FadeOut([&] { ++done; });
    harness.RunFrames(10);
    EXPECT_FLOAT_EQ(fader->group()->alpha(), 0.0f);
    // The way out does not mirror the way in: it ends at a scale of 0.9, not at the 0.8 where the
    // fade-in starts.
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 0.9f);
    EXPECT_EQ(done, 2);
}

TEST_F(BumpCrossFaderTest, AFaderDestroyedDuringItsFadeOutNeverFinishes) {
    int done = 0;
    fader->FadeOut([&] { ++done; });
    harness.RunFrames(2);
    // Only the component goes; its object stays. The 20 frames that follow outlast a whole
    // fade-out, which needs at most 10 in the test above, so a late callback would be counted.
    Eng::Destroy(*fader);
    harness.RunFrames(20);
    EXPECT_EQ(done, 0);
}

// No fader finishes a fade after it was destroyed, whichever fade and fader it is.
TEST(UiFader, NoFaderFinishesAfterItWasDestroyed) {
    // Lambdas without captures convert to plain function pointers, so one table can hold the
    // makers of different fader types behind a UiFader reference.
    struct Case {
        const char* name;
        UiFader& (*make)(Eng::GameObject&);
    };
    const Case cases[] = {
        {"BottomUp", [](Eng::GameObject& go) -> UiFader& {
             auto& f = go.AddComponent<BottomUpFader>();
             f.delta = 300;
             return f;
         }},
        {"RightLeft", [](Eng::GameObject& go) -> UiFader& {
             auto& f = go.AddComponent<RightLeftFader>();
             f.delta = 300;
             return f;
         }},
        {"BumpCross", [](Eng::GameObject& go) -> UiFader& { return go.AddComponent<BumpCrossFader>(); }},
    };
    Eng::Testing::EngineHarness harness;
    for (const Case& c : cases) {
        // Three faders in two directions give six runs. The trace names the one that failed, for
        // example "RightLeft out".
        for (bool fadeIn : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (fadeIn ? " in" : " out"));
            Eng::GameObject& go = Eng::GameObject::Create("window");
            UiFader& fader = c.make(go);
            // The callback holds this by reference and it lives for one pass, so the frames after
            // the destruction must run inside the same pass.
            int done = 0;
            if (fadeIn) fader.FadeIn([&] { ++done; });
            else fader.FadeOut([&] { ++done; });
            harness.RunFrames(2);
            Eng::Destroy(fader);
            harness.RunFrames(30);
            EXPECT_EQ(done, 0);
            Eng::DestroyImmediate(go);
        }
    }
}

class WindowFadeTest : public ::testing::Test {
protected:
    Testing::UiScene scene;
};

TEST_F(WindowFadeTest, AClosedWindowLeavesTheOpenListBeforeItsFadeEnds) {
    Eng::Templates::Register("UI/PlainWindow", [](Eng::GameObject& root) {
        Eng::EnsureRectTransform(root).Stretch();
        root.AddComponent<Eng::Image>();
        root.AddComponent<BumpCrossFader>();
        root.AddComponent<Testing::PlainWindow>();
    });
    auto& w = scene.builder->CreateWindow<Testing::PlainWindow>(UiRootType::Local);
    Testing::EventLog events;
    // CreateWindow has already begun the fade-in, so the log starts with Opened and has no
    // Opening.
    events.Watch(w, "w");
    scene.harness.RunFrames(15);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"w:Opened"}));
    // The reference w must not be used once the window is destroyed; a Ref can still be asked
    // whether it is alive.
    Eng::Ref<Window> ref(w);
    w.Close();
    // No frame has run since Close, so the builder drops the window within that call.
    EXPECT_TRUE(scene.builder->CurrentWindows().empty());
    scene.harness.RunFrames(3);
    EXPECT_TRUE(ref.IsAlive());  // still fading
    // 3 + 10 = 13 frames cover the rest of the fade-out and the destruction that follows it.
    scene.harness.RunFrames(10);
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(events.lines, (std::vector<std::string>{"w:Opened", "w:Closing", "w:Closed"}));
}

}  // namespace
}  // namespace Vorn::Ui
