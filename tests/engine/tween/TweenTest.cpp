// Tests of tweens on the frame loop: timing, loops, sequences, kills and targets.
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"

namespace Eng::Testing {
namespace {

// 60 frames per second on the virtual clock: one second is 60 frames.
class TweenTest : public ::testing::Test {
protected:
    EngineHarness harness;
    // The one number most tests animate. Tweens made by Linear all read and write it, so a later
    // one starts from wherever the earlier one left it.
    float value = 0.0f;
    std::vector<std::string> trace;

    // With a linear curve the expected value is plain arithmetic: start + (end - start) * elapsed
    // / duration. No start is passed; the tween reads it from value.
    Tween Linear(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end,
                          duration)
            .SetEase(Ease::Linear);
    }
    // Returns a callback that appends text to the trace. The text is captured by copy, since the
    // callback runs frames after the argument is gone.
    std::function<void()> Log(std::string text) {
        return [this, text] { trace.push_back(text); };
    }
};

TEST_F(TweenTest, ReachesItsEndExactlyAfterItsDurationAndCompletesOnce) {
    int completions = 0;
    auto tween = Linear(10.0f, 1.0f).OnComplete([&] { ++completions; });
    harness.RunFrames(30);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_TRUE(tween.IsPlaying());
    // Frame 59 is the last one before the end: the value must still be short of 10 and completion
    // must not have been reported. Frame 60 brings both.
    harness.RunFrames(29);
    EXPECT_LT(value, 10.0f);
    EXPECT_EQ(completions, 0);
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());  // auto-killed
    // Further frames show that a finished tween does not report completion again.
    harness.RunFrames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenItIsMade) {
    // The delay takes 30 frames. The tween then starts from 4, so half way it is at 4 + 6 * 0.5 =
    // 7; a start read at creation would give 5.
    Linear(10.0f, 1.0f).SetDelay(0.5f);
    value = 4.0f;  // changed after creation, before the start
    harness.RunFrames(30);
    EXPECT_FLOAT_EQ(value, 4.0f);
    harness.RunFrames(30);
    EXPECT_NEAR(value, 7.0f, 1e-4f);
}

// Sets no curve of its own. Half way OutQuad gives 0.75 where a linear tween would give 0.5, so
// the value shows that the default is really used.
TEST_F(TweenTest, DefaultCurveIsOutQuadAndApplies) {
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    harness.RunFrames(30);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleRealOnesDoNot) {
    float real = 0.0f;
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetTime(TweenTime::Real);
    Linear(1.0f, 1.0f);
    // At half speed 60 frames are one real second but half a scaled one, so the real tween ends
    // while the other is at 0.5. At scale 0 the scaled tween stands still.
    Time::SetTimeScale(0.5f);
    harness.RunFrames(60);
    EXPECT_FLOAT_EQ(real, 1.0f);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Time::SetTimeScale(0.0f);
    harness.RunFrames(60);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

// One way of looping, with the values expected along the way and the number of loop ends reported
// by the last sample.
struct LoopCase {
    int loops;
    LoopType type;
    // Linear 0 -> 1 over 1 s, sampled at 0.25 s and then every 0.5 s (away from the loop
    // boundaries, where the value is either end).
    std::vector<float> samples;
    int stepCompletes;
};

// Adds only the parameter interface, because TweenTest already derives from the test base class
// and TestWithParam would bring in a second copy.
class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PlayTheirLoopsAndReportEachStep) {
    const auto& c = GetParam();
    int steps = 0;
    Linear(1.0f, 1.0f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        // 15 frames reach 0.25 s and each further 30 add half a second, so sample i is taken at
        // 0.25 + 0.5 * i seconds.
        harness.RunFrames(i == 0 ? 15 : 30);
        EXPECT_NEAR(value, c.samples[i], 1e-4f) << "at " << 0.25 + 0.5 * i << " s";
    }
    EXPECT_EQ(steps, c.stepCompletes);
}

// A finite loop stays on its final value: 1 after three restarts, 0 after going there and back.
// The last loop counts as a step too. The endless yoyo is last sampled at 3.75 s, after three full
// loops, and the endless restart at 2.25 s, after two.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoops,
    ::testing::Values(
        LoopCase{3, LoopType::Restart, {0.25f, 0.75f, 0.25f, 0.75f, 0.25f, 0.75f, 1.0f}, 3},
        LoopCase{2, LoopType::Yoyo, {0.25f, 0.75f, 0.75f, 0.25f, 0.0f}, 2},
        LoopCase{-1, LoopType::Yoyo, {0.25f, 0.75f, 0.75f, 0.25f, 0.25f, 0.75f, 0.75f, 0.25f},
                 3},
        LoopCase{-1, LoopType::Restart, {0.25f, 0.75f, 0.25f, 0.75f, 0.25f}, 2}));

TEST_F(TweenTest, EndlessLoopsCompleteAtTheEndOfTheCurrentLoop) {
    bool completed = false;
    auto tween = Linear(1.0f, 1.0f).SetLoops(-1).OnComplete([&] { completed = true; });
    harness.RunFrames(75);  // 1.25 s: in the second loop
    // An endless tween has no last loop to jump to, so completing it finishes the running one at
    // 1, then reports completion and frees the tween.
    tween.Complete();
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, SequenceRunsAppendedItemsInTurnAndJoinedOnesTogether) {
    float other = 0.0f;
    auto sequence = Tweens::Sequence();
    // The timeline is: first item 0 to 1 s, joined item 0 to 0.5 s, interval to 1.5 s, last item
    // to 2.5 s. Join starts with the item appended before it and Append starts after the end so
    // far. InsertCallback takes an absolute time and does not move that end.
    sequence.AppendCallback(Log("start"))
        .Append(Linear(1.0f, 1.0f).OnComplete(Log("first done")))
        .Join(Tweens::To([&] { return other; }, [&](float v) { other = v; }, 5.0f, 0.5f)
                  .SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback(Log("after interval"))
        .Append(Linear(3.0f, 1.0f))
        .InsertCallback(0.25f, Log("quarter"))
        .OnComplete(Log("sequence done"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);

    harness.RunFrames(30);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(other, 5.0f);
    harness.RunFrames(30);
    EXPECT_FLOAT_EQ(value, 1.0f);
    harness.RunFrames(30);  // the interval: nothing moves
    EXPECT_FLOAT_EQ(value, 1.0f);
    harness.RunFrames(30);  // the third item started from 1 (read when it started)
    // Half way through the last item the value is 1 + (3 - 1) * 0.5 = 2; a start read when the
    // sequence was built would have been 0.
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    harness.RunFrames(30);
    EXPECT_FLOAT_EQ(value, 3.0f);
    // The trace follows the timeline, not the order of the calls: "quarter" was added last but
    // runs second. Callbacks set on an item itself run inside the sequence as well.
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "quarter", "first done", "after interval",
                                               "sequence done"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, SequenceWithRestartLoopsReplaysFromTheStartValues) {
    auto sequence = Tweens::Sequence();
    // The second item starts from the 1 the first one leaves behind, so at 0.75 s the value is
    // 1.5.
    sequence.Append(Linear(1.0f, 0.5f)).Append(Linear(2.0f, 0.5f)).SetLoops(2);
    harness.RunFrames(45);  // 0.75 s: second item half way
    EXPECT_NEAR(value, 1.5f, 1e-4f);
    harness.RunFrames(30);  // 1.25 s: second loop, first item half way from 0 again
    // The items keep the start values of the first pass. Had the first item read its start again,
    // it would go from 2 to 1 and be at 1.5 here.
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    harness.RunFrames(45);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysBackwards) {
    auto sequence = Tweens::Sequence();
    sequence.Append(Linear(1.0f, 0.5f)).Append(Linear(2.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    // One second plays the sequence forwards to 2. After 0.75 s of the way back, the timeline
    // stands at 0.25 s, half way through the first item, which gives 0.5.
    harness.RunFrames(60);
    EXPECT_FLOAT_EQ(value, 2.0f);
    harness.RunFrames(45);  // 0.75 s back: into the first item again
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    harness.RunFrames(15);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(TweenTest, ASequenceCannotChangeOnceStartedNorTakeAStartedTween) {
    auto started = Linear(1.0f, 1.0f);
    auto sequence = Tweens::Sequence();
    sequence.Append(Linear(2.0f, 1.0f));
    // One frame starts both the lone tween and the sequence. From then on the sequence takes no
    // more items and the tween cannot become one.
    harness.RunFrames(1);
    EXPECT_THROW(sequence.Append(Linear(3.0f, 1.0f)), std::logic_error);
    EXPECT_THROW(Tweens::Sequence().Append(started), std::logic_error);
    auto item = Linear(1.0f, 1.0f);
    Tweens::Sequence().Append(item);
    // An item belongs to one sequence: even before it has started, a second sequence refuses it.
    EXPECT_THROW(Tweens::Sequence().Append(item), std::logic_error);
}

TEST_F(TweenTest, DelayedCallRunsAfterItsDelayInScaledOrRealTime) {
    Tweens::DelayedCall(1.0f, Log("scaled"));
    Tweens::DelayedCall(1.0f, Log("real"), TweenTime::Real);
    // At half speed the real call is due at frame 60 and the scaled one at frame 120; frame 59
    // shows that neither comes early.
    Time::SetTimeScale(0.5f);
    harness.RunFrames(59);
    EXPECT_TRUE(trace.empty());
    harness.RunFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"real"}));
    harness.RunFrames(60);
    EXPECT_EQ(trace, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
    int completed = 0, killed = 0;
    auto a = Linear(10.0f, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    harness.RunFrames(30);
    // A plain kill leaves the value where it was, at 5, and runs the kill callback but not the
    // completion one.
    a.Kill();
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(a.IsActive());

    auto b = Linear(20.0f, 1.0f).OnComplete([&] { ++completed; });
    harness.RunFrames(30);
    // Killing with true first jumps to the end value and reports completion. The frames that
    // follow show that the tween is really gone.
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 20.0f);
    EXPECT_EQ(completed, 1);
    harness.RunFrames(60);
    EXPECT_FLOAT_EQ(value, 20.0f);
}

TEST_F(TweenTest, PauseRewindAndRestart) {
    // Without auto-kill the finished tween keeps its slot, which is what lets the same handle
    // rewind and restart it later.
    auto tween = Linear(10.0f, 1.0f).SetAutoKill(false);
    harness.RunFrames(30);
    tween.Pause();
    // Paused time does not count: after Play the tween still needs the 30 frames it had left.
    harness.RunFrames(30);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    tween.Play();
    harness.RunFrames(30);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive());  // kept: auto-kill off
    // Rewinding writes the start value at once, without waiting for a frame.
    tween.Rewind();
    EXPECT_FLOAT_EQ(value, 0.0f);
    harness.RunFrames(30);
    EXPECT_FLOAT_EQ(value, 0.0f);  // rewound means paused
    tween.Restart();
    harness.RunFrames(30);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST_F(TweenTest, CallbackMayKillItsOwnTweenAndStartAnother) {
    // The handle is declared before the callback is set because the callback captures it by
    // reference in order to kill its own tween.
    Tween first = Linear(10.0f, 1.0f);
    first.OnUpdate([&] {
        if (value >= 5.0f) {
            first.Kill();
            Linear(-1.0f, 1.0f);
        }
    });
    // The callback acts when the value reaches 5, around frame 30. One extra frame allows for
    // rounding in the sum of frame times.
    harness.RunFrames(31);
    EXPECT_FALSE(first.IsActive());
    // The killed tween no longer counts, and the one started inside the callback does.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    harness.RunFrames(60);
    EXPECT_FLOAT_EQ(value, -1.0f);
}

// The running callback's captures must survive its own replacement (the address sanitizer
// reports the read of `label` otherwise).
TEST_F(TweenTest, CallbackMayReplaceOrClearItselfWhileItRuns) {
    Tween replacing = Linear(10.0f, 1.0f);
    // The label is 64 characters long so that its text lies on the heap, beyond the usual
    // small-string buffer; a read after the callback was destroyed can then be noticed.
    replacing.OnUpdate([&, label = std::string(64, 'r')] {
        replacing.OnUpdate(Log("replacement"));
        trace.push_back(label.substr(0, 8));
    });
    // This tween's getter and setter do nothing, because only its update callback matters here.
    Tween clearing = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    clearing.OnUpdate([&, label = std::string(64, 'c')] {
        clearing.OnUpdate(nullptr);
        trace.push_back(label.substr(0, 8));
    });
    harness.RunFrames(3);
    // In frame 1 both original callbacks finish and log their labels. In frames 2 and 3 the
    // replacement logs once each, and the cleared callback stays silent.
    EXPECT_EQ(trace, (std::vector<std::string>{"rrrrrrrr", "cccccccc", "replacement", "replacement"}));
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusesItsSlot) {
    auto old = Linear(1.0f, 0.1f);
    // The tween lasts 6 frames, so after 10 it has ended and its slot is free.
    harness.RunFrames(10);
    ASSERT_FALSE(old.IsActive());
    auto fresh = Linear(5.0f, 1.0f);
    // The test means something only if the slot really is reused: both handles then name the same
    // slot, and the old one must still be recognised as out of date.
    EXPECT_EQ(fresh.slot(), old.slot());
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(TweenTest, TweenOfADestroyedTargetStopsWithoutTouchingIt) {
    GameObject& object = GameObject::Create("mover");
    bool callbackRan = false;
    auto tween = Tweens::Move(object.transform(), Vec3(10, 0, 0), 1.0f)
                     .OnUpdate([&] { callbackRan = true; })
                     .OnComplete([&] { callbackRan = true; });
    harness.RunFrames(10);
    // The update callback has already run in the first ten frames, so the flag is cleared just
    // before the target goes.
    callbackRan = false;
    // Destroyed at once, so the transform no longer exists when the tween is next due.
    DestroyImmediate(object);
    harness.RunFrames(1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(callbackRan);
    // These frames run past the tween's planned end, where a late completion callback would show
    // up.
    harness.RunFrames(60);
    EXPECT_FALSE(callbackRan);
}

TEST_F(TweenTest, SequenceSkipsAnItemWhoseTargetDied) {
    GameObject& a = GameObject::Create("a");
    auto sequence = Tweens::Sequence();
    sequence.Append(Tweens::MoveLocal(a.transform(), Vec3(1, 0, 0), 0.5f))
        .Append(Linear(1.0f, 0.5f));
    harness.RunFrames(10);
    DestroyImmediate(a);
    // The first item loses its target at frame 10, but the second still runs in its own half
    // second, so after 60 frames in all the value is 1.
    harness.RunFrames(50);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, KillAndCompleteByTargetReachEveryTweenOfIt) {
    GameObject& object = GameObject::Create("target");
    auto& t = object.transform();
    Tweens::MoveLocal(t, Vec3(4, 0, 0), 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(t, 2.0f, 1.0f);
    auto sequence = Tweens::Sequence();
    // A tween inside a sequence is found by its target too, which makes three with the move and
    // the scale.
    sequence.Append(Tweens::Rotate(t, QuatFromEuler({0, 90, 0}), 1.0f));
    auto unrelated = Linear(1.0f, 10.0f);
    harness.RunFrames(30);
    EXPECT_TRUE(Tweens::IsTweening(t));
    EXPECT_TRUE(Tweens::IsTweening(object));
    EXPECT_EQ(Tweens::Complete(t), 3);
    EXPECT_FLOAT_EQ(t.localPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(t.localScale().y, 2.0f);
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_TRUE(unrelated.IsActive());

    auto again = Tweens::MoveLocal(t, Vec3(0, 0, 0), 1.0f);
    harness.RunFrames(30);
    // The count is 1 because the three earlier tweens ended when they were completed; only the new
    // move is left.
    EXPECT_EQ(Tweens::Kill(object), 1);  // by the object: its transform's tweens too
    EXPECT_FALSE(again.IsActive());
    EXPECT_TRUE(unrelated.IsActive());
}

TEST_F(TweenTest, EnginePropertiesReachTheirEnds) {
    GameObject& object = GameObject::Create("ui");
    auto& rect = object.AddComponent<RectTransform>();
    auto& image = object.AddComponent<Image>();
    auto& group = object.AddComponent<CanvasGroup>();
    Tweens::AnchorPosition(rect, Vec2(0, 200), 1.0f);
    // This and the fade below run on one image at the same time; they change different properties,
    // so neither disturbs the other.
    Tweens::Fill(image, 0.25f, 1.0f);
    Tweens::Fade(image, 0.0f, 1.0f);
    Tweens::Fade(group, 0.5f, 1.0f);
    // OutBack swings past 90 degrees on the way, so this also checks that an overshooting curve
    // lands on its end value.
    Tweens::RotateLocal(rect, QuatFromEuler({0, 0, 90}), 1.0f).SetEase(Ease::OutBack);
    harness.RunFrames(60);
    EXPECT_NEAR(rect.anchoredPosition().y, 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(image.alpha(), 0.0f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.5f);
    EXPECT_NEAR(rect.localEulerAngles().z, 90.0f, 1e-2f);
}

TEST_F(TweenTest, RelativeAndExplicitStartValues) {
    value = 2.0f;
    // A relative end is added to the start: 2 + 3 = 5.
    Linear(3.0f, 1.0f).SetRelative();
    harness.RunFrames(60);
    EXPECT_FLOAT_EQ(value, 5.0f);

    std::vector<float> seen;
    Tweens::Value(10.0f, 20.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    harness.RunFrames(30);
    ASSERT_FALSE(seen.empty());
    // The first value is reported after time has moved on one frame: 1/60 s of 0.5 s gives about
    // 10.33, never the start itself.
    EXPECT_GT(seen.front(), 10.0f);
    EXPECT_FLOAT_EQ(seen.back(), 20.0f);
    // A start value must have the type the tween animates; a vector given to a float tween is
    // refused.
    EXPECT_THROW(Linear(1.0f, 1.0f).From(Vec3(1, 2, 3)), std::logic_error);
}

TEST_F(TweenTest, EngineShutdownFreesEveryTweenSilently) {
    int kills = 0;
    // Ten seconds is far longer than the test runs, so the tween is still active when the engine
    // shuts down. Shutdown frees it without calling the kill callback.
    Linear(1.0f, 10.0f).OnKill([&] { ++kills; });
    harness.Shutdown();
    EXPECT_EQ(kills, 0);
}

}  // namespace
}  // namespace Eng::Testing
