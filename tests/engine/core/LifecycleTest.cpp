// Lifecycle order of components: activation, Start, per-frame calls, destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

using Calls = std::vector<std::string>;

// Records the engine's calls to components as text such as "a.Update" and compares the whole list
// with the expected order. Recorder writes to a list owned by the test, and its tag tells several
// recorders apart. Its onUpdate hook lets a test create or destroy objects in the middle of a
// frame. Tests change objects, run frames and compare, often clearing the list in between so that
// just the latest calls count.
class Recorder : public Component {
public:
    Recorder(Calls& calls, std::string tag) : calls_(calls), tag_(std::move(tag)) {}
    void Awake() override { calls_.push_back(tag_ + ".Awake"); }
    void OnEnable() override { calls_.push_back(tag_ + ".OnEnable"); }
    void Start() override { calls_.push_back(tag_ + ".Start"); }
    void Update() override {
        calls_.push_back(tag_ + ".Update");
        if (onUpdate) onUpdate();
    }
    // Counted and not recorded: the number of fixed steps in a frame depends on time, which would
    // make the expected lists vary.
    void FixedUpdate() override { ++fixedSteps; }
    void LateUpdate() override { calls_.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { calls_.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { calls_.push_back(tag_ + ".OnDestroy"); }

    // Runs inside Update, after the call has been recorded, so its effects come later in the list.
    std::function<void()> onUpdate;
    int fixedSteps = 0;

private:
    Calls& calls_;
    std::string tag_;
};

class LifecycleTest : public ::testing::Test {
protected:
    Calls calls;  // before the harness: shutting the engine down still records OnDisable
    Testing::EngineHarness harness;
};

TEST_F(LifecycleTest, CallsRunInEngineOrderAcrossFrames) {
    GameObject& go = GameObject::Create("unit");
    go.AddComponent<Recorder>(calls, "a");
    // Both calls happen inside AddComponent, before a frame runs. Start waits for the first frame.
    EXPECT_EQ(calls, (Calls{"a.Awake", "a.OnEnable"}));
    harness.RunFrames(2);
    EXPECT_EQ(calls, (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                            "a.Update", "a.LateUpdate"}));
    calls.clear();
    Destroy(go);
    EXPECT_TRUE(calls.empty()) << "Destroy waits for the end of the frame";
    harness.RunFrames(1);
    EXPECT_EQ(calls, (Calls{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameAndSkipsThisUpdate) {
    GameObject& go = GameObject::Create("spawner");
    auto& spawner = go.AddComponent<Recorder>(calls, "s");
    spawner.onUpdate = [&] {
        // The size check adds the second recorder once; without it the next frame would add
        // another.
        if (go.GetComponents<Recorder>().size() == 1) go.AddComponent<Recorder>(calls, "n");
    };
    harness.RunFrames(1);
    EXPECT_EQ(calls, (Calls{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "n.Awake",
                            "n.OnEnable", "s.LateUpdate"}));
    calls.clear();
    harness.RunFrames(1);
    // The new component's Start comes before the first Update of the frame, even before that of
    // the older one.
    EXPECT_EQ(calls, (Calls{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveParentDefersAwakeUntilActivated) {
    GameObject& parent = GameObject::Create("parent");
    parent.SetActive(false);
    GameObject& child = parent.CreateChild("child");
    child.AddComponent<Recorder>(calls, "c");
    EXPECT_TRUE(calls.empty());
    // The child's own flag stays on while the parent keeps it from being active.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(calls, (Calls{"c.Awake", "c.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(calls.back(), "c.OnDisable");
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabledOrUpdated) {
    GameObject& go = GameObject::Create("x");
    // With the object inactive, Awake is held back, so SetEnabled(false) comes before any call.
    // Added to an active object, the component would get OnEnable at once.
    go.SetActive(false);
    auto& r = go.AddComponent<Recorder>(calls, "r");
    r.SetEnabled(false);
    go.SetActive(true);
    harness.RunFrames(1);
    EXPECT_EQ(calls, (Calls{"r.Awake"}));
    r.SetEnabled(true);
    harness.RunFrames(1);
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyImmediateKillsReferencesAndChildren) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = parent.CreateChild("child");
    auto& rec = child.AddComponent<Recorder>(calls, "c");
    Ref<GameObject> childRef(child);
    // A Ref can be asked about its object after destruction, which the plain references above do
    // not allow.
    Ref<Recorder> recRef(rec);
    DestroyImmediate(parent);
    EXPECT_FALSE(childRef.IsAlive());
    EXPECT_FALSE(recRef.IsAlive());
    EXPECT_EQ(recRef.Get(), nullptr);
    EXPECT_EQ(calls, (Calls{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"}));
    harness.RunFrames(1);  // nothing left to call
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(LifecycleTest, ObjectDestroyedByAnotherDuringUpdateStillFinishesTheFrame) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    auto& ra = a.AddComponent<Recorder>(calls, "a");
    b.AddComponent<Recorder>(calls, "b");
    harness.RunFrames(1);
    calls.clear();
    ra.onUpdate = [&] { Destroy(b); };
    Ref<GameObject> bRef(b);
    harness.RunFrames(1);
    EXPECT_FALSE(bRef.IsAlive());
    // b still gets its Update and LateUpdate although a destroyed it first; its own teardown comes
    // last.
    EXPECT_EQ(calls, (Calls{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                            "b.OnDisable", "b.OnDestroy"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    GameObject& go = GameObject::Create("physics");
    auto& r = go.AddComponent<Recorder>(calls, "r");
    harness.RunFrames(1);  // Start
    r.fixedSteps = 0;
    harness.RunFrames(60);  // one second at 60 frames per second
    // 50 steps per second mean 0.02 s for one step. The count may be off by one because a frame of
    // 1/60 s is not a whole number of steps.
    EXPECT_NEAR(r.fixedSteps, 50, 1);
    Time::SetTimeScale(0.0);
    r.fixedSteps = 0;
    harness.RunFrames(60);
    EXPECT_EQ(r.fixedSteps, 0);
}

TEST_F(LifecycleTest, CatchUpIsCappedAfterALongStall) {
    GameObject& go = GameObject::Create("physics");
    auto& r = go.AddComponent<Recorder>(calls, "r");
    harness.RunFrames(1);
    r.fixedSteps = 0;
    harness.AdvanceSeconds(10.0);
    // At most maximumDeltaTime (1/3 s) worth of steps, not 500.
    EXPECT_LE(r.fixedSteps, 17);
    EXPECT_GE(r.fixedSteps, 16);
}

// Updates until its `stopAfter`th call, which calls the base version: that is its last.
class Quitter : public Component {
public:
    Quitter(Calls& calls, int stopAfter) : calls_(calls), stopAfter_(stopAfter) {}
    void Update() override {
        calls_.push_back("q.Update");
        // Equality, not at least: the base version is called once, on the call numbered
        // stopAfter_.
        if (++updates_ == stopAfter_) Component::Update();
    }

private:
    Calls& calls_;
    int stopAfter_;
    int updates_ = 0;
};

// The per-frame lists are left as they are in frames where nothing registers or leaves: a
// component that turns idle, one destroyed in the middle of a frame and one added later must
// each still change them.
TEST_F(LifecycleTest, PerFrameCallsFollowChangesMadeInOtherwiseSteadyFrames) {
    GameObject& go = GameObject::Create("steady");
    auto& a = go.AddComponent<Recorder>(calls, "a");
    go.AddComponent<Quitter>(calls, 3);
    GameObject& other = GameObject::Create("other");
    other.AddComponent<Recorder>(calls, "b");
    // This uses up two of the three updates q will make.
    harness.RunFrames(2);  // every list settled
    calls.clear();

    harness.RunFrames(2);  // q's third call is its last
    EXPECT_EQ(calls, (Calls{"a.Update", "q.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                            "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    calls.clear();

    // b comes after a in the update order, so it is gone before its turn and must get neither
    // Update nor LateUpdate in this frame.
    a.onUpdate = [&] { DestroyImmediate(other); };
    harness.RunFrames(1);
    EXPECT_EQ(calls, (Calls{"a.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate"}));
    // The hook refers to the destroyed object, so it must not run again.
    a.onUpdate = nullptr;
    calls.clear();

    // A frame without changes comes first, so that c joins lists that have settled again.
    harness.RunFrames(1);
    go.AddComponent<Recorder>(calls, "c");
    harness.RunFrames(2);
    // c gets Awake and OnEnable on being added, then Start once, and from then on runs after a in
    // both passes.
    EXPECT_EQ(calls, (Calls{"a.Update", "a.LateUpdate", "c.Awake", "c.OnEnable", "c.Start", "a.Update",
                            "c.Update", "a.LateUpdate", "c.LateUpdate", "a.Update", "c.Update",
                            "a.LateUpdate", "c.LateUpdate"}));
}

}  // namespace
}  // namespace Eng
