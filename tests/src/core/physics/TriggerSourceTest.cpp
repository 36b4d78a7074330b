// Tests of the trigger and collision sources: their slots get the engine's calls in order.
#include "src/core/physics/TriggerSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "src/core/physics/CollisionSource.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

using Lines = std::vector<std::string>;

// Puts colliders into a small physics scene, moves bodies by teleport or velocity and records what
// the trigger and collision sources hand to their slots. Listeners append to the fixture's lines
// or to locals of the test, and the harness runs the frames in which contacts are found. A test
// adds its listeners before the frame whose contact it wants to hear, then compares the recorded
// order with the phases expected.
class Sources : public ::testing::Test {
protected:
    static Eng::Testing::HarnessOptions OneStepPerFrame() {
        Eng::Testing::HarnessOptions o;
        // One physics step per frame lets a test count phases by frames: after moving a unit into
        // the gate, two frames give one enter and one stay. Other frame lengths would change the
        // number of stays.
        o.frameSeconds = 0.02;
        return o;
    }
    // The layer settings are static, so a change made by an earlier test would otherwise carry
    // over into this one.
    Sources() : harness(OneStepPerFrame()) { Eng::PhysicsSettings::ResetLayerCollisions(); }

    // A thin trigger across z = 0 with a source on it.
    TriggerSource& Gate() {
        Eng::GameObject& go = Eng::GameObject::Create("gate");
        auto& box = go.AddComponent<Eng::BoxCollider>();
        // The box reaches 2 to either side in x but only 0.025 in z. A unit of radius 0.2
        // therefore touches it up to about 0.225 from z = 0 and is clear of it at -1 or 1.
        box.SetSize({4, 1, 0.05f});
        box.SetIsTrigger(true);
        return go.AddComponent<TriggerSource>();
    }

    Eng::GameObject& Unit(const std::string& name, Eng::Vec3 at) {
        Eng::GameObject& go = Eng::GameObject::Create(name);
        // Placed before the collider is added, so a unit never has a collider at the origin, where
        // the gate stands.
        go.transform().SetPosition(at);
        go.AddComponent<Eng::Rigidbody>();
        go.AddComponent<Eng::SphereCollider>().SetRadius(0.2f);
        return go;
    }

    Eng::Testing::EngineHarness harness;
    Lines lines;
};

TEST_F(Sources, TriggerSlotsHearEnterStayAndExitWithTheOtherCollider) {
    TriggerSource& gate = Gate();
    gate.OnEnter().Add([&](Eng::Collider& c) { lines.push_back("enter " + c.gameObject().name()); });
    gate.OnStay().Add([&](Eng::Collider& c) { lines.push_back("stay " + c.gameObject().name()); });
    gate.OnExit().Add([&](Eng::Collider& c) { lines.push_back("exit " + c.gameObject().name()); });
    Eng::GameObject& unit = Unit("unit", {0, 0, -1});
    harness.RunFrames(1);
    unit.transform().SetPosition({0, 0, 0});
    // The first of these frames reports the enter, the second the stay. The frame before them
    // reported nothing, as the unit was still clear of the gate.
    harness.RunFrames(2);
    unit.transform().SetPosition({0, 0, 1});
    harness.RunFrames(1);
    EXPECT_EQ(lines, (Lines{"enter unit", "stay unit", "exit unit"}));
}

TEST_F(Sources, UnitTeleportedAcrossTheLineEntersAndLeaves) {
    TriggerSource& gate = Gate();
    gate.OnEnter().Add([&](Eng::Collider&) { lines.push_back("enter"); });
    gate.OnExit().Add([&](Eng::Collider&) { lines.push_back("exit"); });
    Eng::GameObject& unit = Unit("unit", {0, 0, -1});
    harness.RunFrames(1);
    // The unit overlaps the thin gate neither before nor after this jump, so the crossing can only
    // be found on the path between. Enter and exit both arrive in the one frame that follows.
    unit.transform().SetPosition({0, 0, 5});
    harness.RunFrames(1);
    EXPECT_EQ(lines, (Lines{"enter", "exit"}));
}

TEST_F(Sources, ListenersRunInOrderAndChangesApplyFromTheNextCall) {
    TriggerSource& gate = Gate();
    // Declared ahead of the first listener, which captures it by reference. It gets its real value
    // once the second listener is added, before any contact occurs.
    TriggerSource::Slot::Id second = 0;
    gate.OnEnter().Add([&](Eng::Collider&) {
        lines.push_back("first");
        gate.OnEnter().Remove(second);  // still called this time
        gate.OnEnter().Add([&](Eng::Collider&) { lines.push_back("late"); });
    });
    second = gate.OnEnter().Add([&](Eng::Collider&) { lines.push_back("second"); });
    Unit("a", {0, 0, 0});
    harness.RunFrames(1);
    EXPECT_EQ(lines, (Lines{"first", "second"}));
    lines.clear();
    // At x = 1 this unit is inside the gate's width and clear of unit a, since the two radii add
    // up to 0.4.
    Unit("b", {1, 0, 0});
    harness.RunFrames(1);
    // Each call of the first listener adds another "late", so further enters would lengthen the
    // list; only the two lines in question are compared.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], "late");
}

TEST_F(Sources, EmptySlotsDoNothing) {
    Gate();
    Unit("unit", {0, 0, 0});
    harness.RunFrames(3);  // nothing to call, nothing thrown
    EXPECT_TRUE(harness.capture().lines().empty());
}

TEST_F(Sources, CollisionSlotsHearContactsWithTheCollision) {
    Eng::GameObject& wall = Eng::GameObject::Create("wall");
    wall.AddComponent<Eng::BoxCollider>().SetSize({1, 1, 10});
    auto& source = wall.AddComponent<CollisionSource>();
    std::vector<float> normals;
    source.OnEnter().Add([&](Eng::Collision& c) {
        lines.push_back("enter " + c.gameObject()->name());
        // The number is copied out during the call, because the collision is only passed by
        // reference.
        normals.push_back(c.GetContact(0).normal.x);
    });
    source.OnExit().Add([&](Eng::Collision& c) { lines.push_back("exit " + c.gameObject()->name()); });
    int stays = 0;
    source.OnStay().Add([&](Eng::Collision&) { ++stays; });
    Eng::GameObject& ball = Unit("ball", {-2, 0, 0});
    ball.GetComponent<Eng::Rigidbody>()->SetVelocity({5, 0, 0});
    // The wall's face is at x = -0.5 and the ball's front starts at -1.8. The gap of 1.3 takes
    // 0.26 seconds at speed 5, about 13 frames, which leaves the rest of the 30 for stays.
    harness.RunFrames(30);
    // Exactly one enter, however long the contact lasts. It is an ASSERT because normals[0] exists
    // only if the enter was heard.
    ASSERT_EQ(lines, Lines{"enter ball"});
    EXPECT_NEAR(normals[0], 1.0f, 1e-4f);  // from the ball towards the wall
    EXPECT_GT(stays, 0);
    ball.transform().SetPosition({-5, 0, 0});
    harness.RunFrames(1);
    EXPECT_EQ(lines.back(), "exit ball");
}

}  // namespace
}  // namespace Vorn::Core
