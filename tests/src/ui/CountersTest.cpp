// The counting label and the notification badge.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/ui/AnimatedValue.h"
#include "src/ui/NotificationIcon.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Ui {
namespace {

// Runs a counting label and a notification badge through simulated frames and checks what they
// show on the way as well as at the end. In the counter, curValue is the number on display while
// Value() is already the target. The badge adds up counts kept under separate keys, shows the sum
// and scales its object in and out. Frames pass at 60 a second, so the frame counts below place
// each check inside or after an animation.
TEST(AnimatedValue, CountsToItsValueAndASecondSetStartsFromTheFirstTarget) {
    Eng::Testing::EngineHarness harness;
    Eng::GameObject& go = Eng::GameObject::Create("coins");
    auto& label = go.AddComponent<Eng::Text>();
    auto& counter = go.AddComponent<AnimatedValue>();
    int completions = 0;
    counter.AnimationComplete().AddListener([&] { ++completions; });

    counter.SetValue(100);
    harness.RunFrames(30);
    EXPECT_GT(counter.curValue, 0);
    EXPECT_LT(counter.curValue, 100);
    EXPECT_EQ(label.text(), std::to_string(counter.curValue));

    counter.SetValue(40);  // the first count jumps to its end at once
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(counter.curValue, 100);
    EXPECT_EQ(counter.Value(), 40);
    harness.RunFrames(2);
    EXPECT_LT(counter.curValue, 100);  // counting down from 100
    EXPECT_GT(counter.curValue, 40);
    // With the two frames before, this count has had 62. Completions is 2 because the count that
    // was cut short reported its end as well.
    harness.RunFrames(60);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(counter.curValue, 40);
    EXPECT_EQ(label.text(), "40");
    // Add works on the current value: 40 + -40 gives a target of 0, which is shown as "0" and not
    // as an empty label.
    counter.Add(-40);
    harness.RunFrames(61);
    EXPECT_EQ(label.text(), "0");
}

class NotificationIconTest : public ::testing::Test {
protected:
    // The label child exists and the badge is switched off before the icon is added, so each test
    // starts from a hidden badge.
    NotificationIconTest() : badge(Eng::GameObject::Create("badge")) {
        Eng::GameObject& labelObject = badge.CreateChild("count");
        label = &labelObject.AddComponent<Eng::Text>();
        badge.SetActive(false);
        icon = &badge.AddComponent<NotificationIcon>();
    }
    // Declared first, so the engine is up before badge is initialized with a new object, and goes
    // down last.
    Eng::Testing::EngineHarness harness;
    Eng::GameObject& badge;
    Eng::Text* label;
    NotificationIcon* icon;
};

TEST_F(NotificationIconTest, ShowsTheSumOfItsCounts) {
    icon->Set("a", 2);
    EXPECT_TRUE(badge.activeSelf());
    EXPECT_EQ(label->text(), "2");
    EXPECT_FLOAT_EQ(badge.transform().localScale().x, 1.0f);
    harness.RunFrames(1);
    EXPECT_LT(badge.transform().localScale().x, 1.0f);  // popping in from 0
    icon->Set("b", 3);
    EXPECT_EQ(label->text(), "5");
    // A zero takes away what "a" had added: 2 + 3 = 5 becomes 0 + 3 = 3.
    icon->Set("a", 0);
    EXPECT_EQ(label->text(), "3");
    EXPECT_EQ(icon->Value(), 3);
    harness.RunFrames(15);
    EXPECT_FLOAT_EQ(badge.transform().localScale().x, 1.0f);
}

TEST_F(NotificationIconTest, ShrinksAwayAtZeroAndQuickHideSwitchesItOff) {
    icon->SetValue(4);
    harness.RunFrames(15);
    icon->SetValue(0);
    // The flag drops with the value, before the shrinking has run a single frame.
    EXPECT_FALSE(icon->currentValue);
    harness.RunFrames(15);
    EXPECT_FLOAT_EQ(badge.transform().localScale().x, 0.0f);
    EXPECT_TRUE(badge.activeSelf());  // shrunk, not switched off
    icon->SetValue(1);
    EXPECT_TRUE(icon->currentValue);
    // Unlike SetValue(0), this needs no frames: the object is inactive when the call returns.
    icon->QuickHide();
    EXPECT_FALSE(badge.activeSelf());
    EXPECT_FALSE(icon->currentValue);
}

}  // namespace
}  // namespace Vorn::Ui
