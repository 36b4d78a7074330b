// Animator parameters by name and hash, states and triggered transitions.
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

// Drives an animator through its public calls and checks parameters, current state and captured
// warnings. SwitchController builds a two-state machine in which one trigger leads both ways,
// while the other tests use no controller or build their own. Play takes effect at once, but
// triggers and exit times are evaluated as the harness runs frames, so those checks come after
// RunFrames.
std::shared_ptr<AnimatorController> SwitchController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Toggle", AnimatorParameterType::Trigger, 0.0f},
                     {"speed", AnimatorParameterType::Float, 1.0f}};
    c->states = {{"Off", 0.25f, false}, {"On", 0.25f, false}};
    using M = AnimatorCondition::Mode;
    // With the exit-time flag false, a transition fires on the first frame that sees the trigger,
    // well before the 0.25 s state has played out.
    c->transitions = {{"Off", "On", {{"Toggle", M::If, 0}}, false, 1.0f},
                      {"On", "Off", {{"Toggle", M::If, 0}}, false, 1.0f}};
    return c;
}

TEST(Animator, ParametersWithoutAControllerComeIntoBeingAndReadByHash) {
    Testing::EngineHarness harness;
    Animator& animator = GameObject::Create("unit").AddComponent<Animator>();
    static const int kIsRunning = Animator::StringToHash("isRunning");
    EXPECT_FALSE(animator.GetBool(kIsRunning));
    animator.SetBool(kIsRunning, true);
    EXPECT_TRUE(animator.GetBool("isRunning"));
    animator.SetInteger("lane", 3);
    animator.SetFloat("blend", 0.5f);
    EXPECT_EQ(animator.GetInteger("lane"), 3);
    EXPECT_FLOAT_EQ(animator.GetFloat("blend"), 0.5f);
    // A name used with another type is refused.
    animator.SetFloat("isRunning", 2.0f);
    EXPECT_TRUE(animator.GetBool("isRunning"));
    EXPECT_TRUE(harness.capture().Contains("'isRunning' is a bool, not a float"));
}

TEST(Animator, TriggersDriveTransitionsAndAreConsumed) {
    Testing::EngineHarness harness;
    Animator& animator = GameObject::Create("switch").AddComponent<Animator>();
    animator.SetController(SwitchController());
    std::vector<std::string> states;
    // Added after SetController, so the initial "Off" is not recorded and the list starts with the
    // Play call.
    animator.onStateChanged().AddListener([&](const std::string& s) { states.push_back(s); });
    EXPECT_EQ(animator.currentState(), "Off");
    animator.Play("On");  // at once, as a view that restores its switch would
    EXPECT_EQ(animator.currentState(), "On");
    animator.SetTrigger("Toggle");
    harness.RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Off");
    EXPECT_FALSE(animator.IsTriggerSet("Toggle"));
    // An odd number of frames matters: a trigger left set would flip the state each frame and end
    // on "On".
    harness.RunFrames(3);
    EXPECT_EQ(animator.currentState(), "Off");
    animator.SetTrigger("Toggle");
    harness.RunFrames(1);
    EXPECT_EQ(states, (std::vector<std::string>{"On", "Off", "On"}));
    // Undeclared names and states are refused with a warning.
    animator.SetBool("typo", true);
    animator.Play("Missing");
    EXPECT_FALSE(animator.HasParameter("typo"));
    EXPECT_EQ(animator.currentState(), "On");
    EXPECT_TRUE(harness.capture().Contains("no parameter 'typo'"));
    EXPECT_TRUE(harness.capture().Contains("no state 'Missing'"));
}

TEST(Animator, ExitTimeWaitsForTheStateToPlay) {
    Testing::EngineHarness harness;
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Intro", 0.5f, false}, {"Idle", 1.0f, true}};
    // No conditions, so exit time alone gates this: 1.0 of a 0.5 s state is 30 frames.
    c->transitions = {{"Intro", "Idle", {}, true, 1.0f}};
    Animator& animator = GameObject::Create("a").AddComponent<Animator>();
    animator.SetController(c);
    harness.RunFrames(29);  // 29/60 s < 0.5 s
    EXPECT_EQ(animator.currentState(), "Intro");
    // 31 frames in total, one more than needed, so rounding in the summed frame times cannot
    // decide the result.
    harness.RunFrames(2);
    EXPECT_EQ(animator.currentState(), "Idle");
}

}  // namespace
}  // namespace Eng
