// Tests of the physics components in a running engine: transform sync, forces, trigger and
// collision calls, layers, attachment to bodies, and changes made inside handlers.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/AllocationCount.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

using Lines = std::vector<std::string>;

// Writes "<tag> <call> <other object>" for every physics call it receives.
class Listener : public Component {
public:
    Listener(Lines& lines, std::string tag) : lines_(lines), tag_(std::move(tag)) {}
    void OnTriggerEnter(Collider& other) override { Note("enter", other, onEnter); }
    void OnTriggerStay(Collider& other) override { Note("stay", other, nullptr); }
    void OnTriggerExit(Collider& other) override { Note("exit", other, nullptr); }
    void OnCollisionEnter(Collision& c) override {
        lastCollision = c;
        lines_.push_back(tag_ + " hit " + c.gameObject()->name());
    }
    void OnCollisionStay(Collision&) override { ++collisionStays; }
    void OnCollisionExit(Collision& c) override {
        lines_.push_back(tag_ + " unhit " + c.gameObject()->name());
    }

    std::function<void(Collider&)> onEnter;
    Collision lastCollision;
    int collisionStays = 0;

private:
    void Note(const char* what, Collider& other, const std::function<void(Collider&)>& then) {
        lines_.push_back(tag_ + " " + what + " " + other.gameObject().name());
        if (then) then(other);
    }
    Lines& lines_;
    std::string tag_;
};

// Counts the trigger calls it receives (without allocating).
class CallCounter : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++calls; }
    void OnTriggerStay(Collider&) override { ++calls; }
    void OnTriggerExit(Collider&) override { ++calls; }
    long calls = 0;
};

// Pushes its body by a fixed force in every fixed step.
class Pusher : public Component {
public:
    explicit Pusher(Vec3 force) : force_(force) {}
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(force_); }

private:
    Vec3 force_;
};

class PhysicsComponents : public ::testing::Test {
protected:
    static Testing::HarnessOptions OneStepPerFrame() {
        Testing::HarnessOptions o;
        o.frameSeconds = 0.02;  // exactly one fixed step per frame
        return o;
    }

    PhysicsComponents() : harness(OneStepPerFrame()) { PhysicsSettings::ResetLayerCollisions(); }
    ~PhysicsComponents() override { PhysicsSettings::ResetLayerCollisions(); }

    GameObject& Unit(const std::string& name, Vec3 at, float radius = 0.2f) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.AddComponent<Rigidbody>();
        go.AddComponent<SphereCollider>().SetRadius(radius);
        return go;
    }

    GameObject& Gate(const std::string& name, Vec3 at, Vec3 size) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(true);
        return go;
    }

    // The crowds' hit layers, 8 and 9, as the game names them: each meets only the other.
    static void UseCrowdHitLayers() {
        Layers::Define(8, "PlayerHitTrigger");
        Layers::Define(9, "BotBitTrigger");
        for (int layer = 0; layer < Layers::kCount; ++layer) {
            PhysicsSettings::IgnoreLayerCollision(8, layer, layer != 9);
            PhysicsSettings::IgnoreLayerCollision(9, layer, layer != 8);
        }
    }

    void Step(int frames = 1) { harness.RunFrames(frames); }

    Testing::EngineHarness harness;
    Lines lines;
};

TEST_F(PhysicsComponents, CrowdUnitsFollowTheirMovedParent) {
    GameObject& root = GameObject::Create("root");
    std::vector<GameObject*> units;
    for (int i = 0; i < 20; ++i) {
        GameObject& u = root.CreateChild("u" + std::to_string(i));
        u.transform().SetLocalPosition({static_cast<float>(i), 0.5f, 0.0f});
        u.AddComponent<Rigidbody>();
        u.AddComponent<SphereCollider>().SetRadius(0.2f);
        units.push_back(&u);
    }
    Step();
    for (int step = 1; step <= 10; ++step) {
        root.transform().SetLocalPosition({0.0f, 0.0f, 0.3f * step});
        Step();
    }
    for (int i = 0; i < 20; ++i) {
        Rigidbody* rb = units[i]->GetComponent<Rigidbody>();
        EXPECT_NEAR(rb->position().x, static_cast<float>(i), 1e-5f);
        EXPECT_NEAR(rb->position().z, 3.0f, 1e-5f);
        EXPECT_NEAR(units[i]->transform().position().z, 3.0f, 1e-5f);
        EXPECT_FLOAT_EQ(units[i]->transform().position().y, 0.5f);  // heights are kept
        EXPECT_EQ(rb->velocity(), Vec3(0.0f));  // a teleport, not a push
    }
}

TEST_F(PhysicsComponents, BodiesWriteTheirMotionBackToTransformsUnderARotatedParent) {
    GameObject& root = GameObject::Create("root");
    root.transform().SetPosition({10.0f, 2.0f, 0.0f});
    root.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    GameObject& u = root.CreateChild("u");
    u.AddComponent<Rigidbody>().SetVelocity({1.0f, 5.0f, 0.0f});
    Step(50);  // one second
    EXPECT_NEAR(u.transform().position().x, 11.0f, 1e-4f);
    EXPECT_NEAR(u.transform().position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(u.transform().position().y, 2.0f, 1e-4f);
    EXPECT_EQ(u.GetComponent<Rigidbody>()->velocity(), Vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(PhysicsComponents, ForceAddedInFixedUpdateMatchesClosedForm) {
    GameObject& u = Unit("u", {0, 0, 0});
    auto& rb = *u.GetComponent<Rigidbody>();
    rb.SetMass(2.0f);
    rb.SetDrag(0.5f);
    u.AddComponent<Pusher>(Vec3{0.0f, 0.0f, 3.0f});
    Step();     // the pusher starts at the end of this frame
    Step(100);  // two seconds of pushing
    // a = F/m = 1.5, v(t) = a/d (1 - e^-dt), x(t) = a/d (t - (1 - e^-dt)/d)
    float a = 1.5f, d = 0.5f, t = 2.0f;
    EXPECT_NEAR(rb.velocity().z, a / d * (1 - std::exp(-d * t)), 1e-3f);
    EXPECT_NEAR(u.transform().position().z, a / d * (t - (1 - std::exp(-d * t)) / d), 1e-3f);
}

TEST_F(PhysicsComponents, TriggerCallsReachBothSidesInOrder) {
    GameObject& gate = Gate("gate", {0, 0, 2}, {4, 1, 0.1f});
    gate.AddComponent<Listener>(lines, "gate");
    GameObject& unit = Unit("unit", {0, 0, 0});
    unit.AddComponent<Listener>(lines, "unit");
    unit.GetComponent<Rigidbody>()->SetVelocity({0, 0, 2});
    Step(100);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "gate enter unit");
    EXPECT_EQ(lines[1], "unit enter gate");
    EXPECT_EQ(lines[2], "gate stay unit");
    EXPECT_EQ(lines[3], "unit stay gate");
    EXPECT_EQ(lines[lines.size() - 2], "gate exit unit");
    EXPECT_EQ(lines.back(), "unit exit gate");
}

TEST_F(PhysicsComponents, ColliderOnChildReportsToChildAndBodyObjects) {
    GameObject& gate = Gate("gate", {0, 0, 0}, {1, 1, 1});
    GameObject& unit = GameObject::Create("unit");
    unit.transform().SetPosition({3, 0, 0});
    unit.AddComponent<Rigidbody>();
    unit.AddComponent<Listener>(lines, "body");
    GameObject& hit = unit.CreateChild("hit");
    hit.AddComponent<SphereCollider>().SetRadius(0.3f);
    hit.AddComponent<Listener>(lines, "child");
    Step();
    ASSERT_NE(hit.GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    unit.transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(lines, (Lines{"child enter gate", "body enter gate"}));
    (void)gate;
}

TEST_F(PhysicsComponents, TriggerNeedsARigidbodyOnOneSide) {
    Gate("gate", {0, 0, 0}, {2, 1, 2}).AddComponent<Listener>(lines, "gate");
    GameObject& post = GameObject::Create("post");  // a static solid collider
    post.AddComponent<SphereCollider>().SetRadius(0.2f);
    Step(3);
    EXPECT_TRUE(lines.empty());
    // A kinematic body counts.
    GameObject& walker = GameObject::Create("walker");
    walker.transform().SetPosition({5, 0, 0});
    walker.AddComponent<Rigidbody>().SetIsKinematic(true);
    walker.AddComponent<SphereCollider>().SetRadius(0.2f);
    Step();
    walker.transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(lines, Lines{"gate enter walker"});
}

TEST_F(PhysicsComponents, RemovingTheRigidbodyMakesItsCollidersStatic) {
    Gate("gate", {0, 0, 0}, {2, 1, 2}).AddComponent<Listener>(lines, "gate");
    GameObject& unit = Unit("unit", {5, 0, 0});
    Step();
    DestroyImmediate(*unit.GetComponent<Rigidbody>());
    Step();
    EXPECT_EQ(unit.GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    unit.transform().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_TRUE(lines.empty());  // static against static: nothing to report
    unit.AddComponent<Rigidbody>();
    Step();
    EXPECT_EQ(lines, Lines{"gate enter unit"});
}

TEST_F(PhysicsComponents, ColliderMovedUnderABodyTeleportedInTheSameFrameSitsOnIt) {
    GameObject& a = Unit("a", {0, 0, 0});
    GameObject& hand = a.CreateChild("hand");
    hand.transform().SetLocalPosition({1, 0, 0});
    hand.AddComponent<SphereCollider>().SetRadius(0.1f);
    // Made after the hand, so the step reaches the hand before anything of this body.
    GameObject& b = GameObject::Create("b");
    b.transform().SetPosition({10, 0, 0});
    b.AddComponent<Rigidbody>();
    Step();
    b.transform().SetPosition({20, 0, 0});
    hand.transform().SetParent(&b.transform(), false);
    Step();
    auto* handCollider = hand.GetComponent<SphereCollider>();
    ASSERT_EQ(handCollider->attachedRigidbody(), b.GetComponent<Rigidbody>());
    Physics::World& world = PhysicsSystem::Find()->world();
    Physics::PlaneVec body = world.GetPosition(b.GetComponent<Rigidbody>()->bodyId());
    Physics::PlaneVec offset = world.GetOffset(handCollider->shapeId());
    EXPECT_NEAR(body.x, 20.0f, 1e-5f);
    EXPECT_NEAR(offset.x, 1.0f, 1e-5f);
    EXPECT_NEAR(offset.y, 0.0f, 1e-5f);
}

// The step keeps what it needs of bodies and colliders in slots of its own: whatever happens
// between two steps, a collider must end up on the body that carries it now (or static), at
// the place its transform gives, never on a body that took over a freed slot.
struct CarrierCase {
    const char* name;
    // Changes the scene between two steps; `a` carries "hand" (one to its right), `b` stands
    // at x 10.
    std::function<void(GameObject& a, GameObject& b, GameObject& hand)> change;
    const char* carrier;  // the object whose body carries the hand afterwards, or "" (static)
    float handX;          // the hand's centre afterwards
};

std::ostream& operator<<(std::ostream& out, const CarrierCase& c) { return out << c.name; }

class PhysicsColliderCarrier : public PhysicsComponents,
                               public ::testing::WithParamInterface<CarrierCase> {};

TEST_P(PhysicsColliderCarrier, ColliderEndsOnTheBodyThatCarriesItNow) {
    GameObject& a = Unit("a", {0, 0, 0});
    GameObject& hand = a.CreateChild("hand");
    hand.transform().SetLocalPosition({1, 0, 0});
    hand.AddComponent<SphereCollider>().SetRadius(0.1f);
    GameObject& b = Unit("b", {10, 0, 0});
    Step();
    GetParam().change(a, b, hand);
    Step();
    Step();  // a second step sees the slots as the first one left them

    auto* collider = hand.GetComponent<SphereCollider>();
    Physics::World& world = PhysicsSystem::Find()->world();
    const Physics::BodyId carried = world.GetBody(collider->shapeId());
    const std::string carrier = GetParam().carrier;
    if (carrier.empty()) {
        EXPECT_EQ(collider->attachedRigidbody(), nullptr);
        EXPECT_EQ(world.GetType(carried), Physics::BodyType::Static);
    } else {
        GameObject* expected = carrier == "a" ? &a : &b;
        ASSERT_EQ(collider->attachedRigidbody(), expected->GetComponent<Rigidbody>());
        EXPECT_EQ(carried, expected->GetComponent<Rigidbody>()->bodyId());
    }
    EXPECT_TRUE(world.IsEnabled(collider->shapeId()));
    const Physics::PlaneVec centre = world.GetPosition(carried) + world.GetOffset(collider->shapeId());
    EXPECT_NEAR(centre.x, GetParam().handX, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PhysicsColliderCarrier,
    ::testing::Values(
        CarrierCase{"ReparentedUnderAnotherBody",
                    [](GameObject&, GameObject& b, GameObject& hand) {
                        hand.transform().SetParent(&b.transform(), false);
                    },
                    "b", 11.0f},
        CarrierCase{"BodySwitchedOff",
                    [](GameObject& a, GameObject&, GameObject&) {
                        a.GetComponent<Rigidbody>()->SetEnabled(false);
                    },
                    "", 1.0f},
        // The body made while a's is off takes a's freed slot.
        CarrierCase{"BodyOffAndOnWithANewBodyMadeMeanwhile",
                    [](GameObject& a, GameObject&, GameObject&) {
                        a.GetComponent<Rigidbody>()->SetEnabled(false);
                        GameObject::Create("c").AddComponent<Rigidbody>();
                        a.GetComponent<Rigidbody>()->SetEnabled(true);
                    },
                    "a", 1.0f},
        CarrierCase{"MovedOutAndItsBodyDestroyedThenANewBodyMade",
                    [](GameObject& a, GameObject&, GameObject& hand) {
                        hand.transform().SetParent(nullptr);
                        DestroyImmediate(*a.GetComponent<Rigidbody>());
                        GameObject::Create("c").AddComponent<Rigidbody>();
                    },
                    "", 1.0f},
        CarrierCase{"ColliderOffAndOnBetweenSteps",
                    [](GameObject&, GameObject&, GameObject& hand) {
                        hand.GetComponent<SphereCollider>()->SetEnabled(false);
                        hand.GetComponent<SphereCollider>()->SetEnabled(true);
                    },
                    "a", 1.0f},
        CarrierCase{"ObjectDeactivatedThenActivatedElsewhere",
                    [](GameObject&, GameObject&, GameObject& hand) {
                        hand.SetActive(false);
                        hand.transform().SetLocalPosition({2, 0, 0});
                        hand.SetActive(true);
                    },
                    "a", 2.0f}),
    [](const ::testing::TestParamInfo<CarrierCase>& info) { return std::string(info.param.name); });

// A switched-off collider costs the step nothing, but must come back in full: a sensor turned
// on again reports what it overlaps, and stops when turned off (the units' hit sensors).
TEST_F(PhysicsComponents, SensorSwitchedOffAndOnReportsOnlyWhileOn) {
    Gate("gate", {0, 0, 0}, {2, 1, 2}).AddComponent<Listener>(lines, "gate");
    GameObject& unit = Unit("unit", {0, 0, 0});
    GameObject& hit = unit.CreateChild("hit");
    auto& sensor = hit.AddComponent<SphereCollider>();
    sensor.SetIsTrigger(true);
    sensor.SetEnabled(false);
    Step();
    lines.clear();
    unit.transform().SetPosition({20, 0, 0});
    Step();
    ASSERT_EQ(lines, Lines{"gate exit unit"});
    lines.clear();
    sensor.SetEnabled(true);
    hit.transform().SetLocalPosition({-20, 0, 0});  // the sensor alone reaches the gate
    Step();
    EXPECT_EQ(lines, Lines{"gate enter hit"});
    lines.clear();
    sensor.SetEnabled(false);
    Step();
    EXPECT_EQ(lines, Lines{"gate exit hit"});
}

TEST_F(PhysicsComponents, DisablingTheTriggerWhileInsideCallsExit) {
    GameObject& gate = Gate("gate", {0, 0, 0}, {2, 1, 2});
    gate.AddComponent<Listener>(lines, "gate");
    GameObject& unit = Unit("unit", {0, 0, 0});
    unit.AddComponent<Listener>(lines, "unit");
    Step();
    ASSERT_EQ(lines, (Lines{"gate enter unit", "unit enter gate"}));
    lines.clear();
    gate.GetComponent<BoxCollider>()->SetEnabled(false);
    Step(2);
    EXPECT_EQ(lines, (Lines{"gate exit unit", "unit exit gate"}));
    lines.clear();
    gate.GetComponent<BoxCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(lines, (Lines{"gate enter unit", "unit enter gate"}));
    lines.clear();
    gate.SetActive(false);  // the gate's own components are off now: only the unit hears it
    Step();
    EXPECT_EQ(lines, Lines{"unit exit gate"});
}

// How a unit carries the collider that sits in the gate.
enum class UnitLayout { BodyFirst, ColliderFirst, SensorOnChild };

const char* NameOf(UnitLayout layout) {
    switch (layout) {
        case UnitLayout::BodyFirst: return "BodyFirst";
        case UnitLayout::ColliderFirst: return "ColliderFirst";
        case UnitLayout::SensorOnChild: return "SensorOnChild";
    }
    return "?";
}

void PrintTo(UnitLayout layout, std::ostream* os) { *os << NameOf(layout); }

class PhysicsUnitDeactivation : public PhysicsComponents,
                                public ::testing::WithParamInterface<UnitLayout> {};

// A unit switched off while inside a gate leaves it: the gate hears the exit on the next step,
// and hears it enter again when the unit comes back.
TEST_P(PhysicsUnitDeactivation, DeactivatedUnitLeavesTheGateAndReentersWhenBack) {
    GameObject& gate = Gate("gate", {0, 0, 0}, {2, 1, 2});
    gate.AddComponent<Listener>(lines, "gate");
    GameObject& unit = GameObject::Create("unit");
    GameObject* sensorObject = &unit;
    switch (GetParam()) {
        case UnitLayout::BodyFirst:
            unit.AddComponent<Rigidbody>();
            unit.AddComponent<SphereCollider>().SetRadius(0.2f);
            break;
        case UnitLayout::ColliderFirst:
            unit.AddComponent<SphereCollider>().SetRadius(0.2f);
            unit.AddComponent<Rigidbody>();
            break;
        case UnitLayout::SensorOnChild: {
            unit.AddComponent<Rigidbody>();
            sensorObject = &unit.CreateChild("hit");
            auto& sensor = sensorObject->AddComponent<SphereCollider>();
            sensor.SetRadius(0.25f);
            sensor.SetIsTrigger(true);
            break;
        }
    }
    const std::string name = sensorObject->name();
    Step();
    ASSERT_EQ(lines, Lines{"gate enter " + name});
    lines.clear();

    unit.SetActive(false);
    Step(2);
    EXPECT_EQ(lines, Lines{"gate exit " + name});
    lines.clear();

    unit.SetActive(true);
    Step();
    EXPECT_EQ(lines, Lines{"gate enter " + name});
    EXPECT_EQ(sensorObject->GetComponent<SphereCollider>()->attachedRigidbody(),
              unit.GetComponent<Rigidbody>());
}

INSTANTIATE_TEST_SUITE_P(Layouts, PhysicsUnitDeactivation,
                         ::testing::Values(UnitLayout::BodyFirst, UnitLayout::ColliderFirst,
                                           UnitLayout::SensorOnChild),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// Kills itself and what it meets, one for one, unless either side is already going.
class PairKiller : public Component {
public:
    explicit PairKiller(int& deaths) : deaths_(deaths) {}
    void OnTriggerEnter(Collider& other) override {
        GameObject& self = gameObject();
        GameObject& opponent = other.gameObject();
        if (self.destroyed() || opponent.destroyed()) return;
        Destroy(self);
        Destroy(opponent);
        deaths_ += 2;
    }

private:
    int& deaths_;
};

// One player unit in reach of two bot units: the first meeting kills a pair, and the second
// sees the player unit as already destroyed, although it is only freed at the end of the frame.
TEST_F(PhysicsComponents, AUnitMarkedForDestructionCannotDieTwiceInOneStep) {
    UseCrowdHitLayers();
    int deaths = 0;
    std::vector<Ref<GameObject>> units;
    auto unit = [&](const std::string& name, int layer, float x) {
        GameObject& u = Unit(name, {x, 0, 0});
        u.SetLayer(layer);
        auto& sensor = u.AddComponent<SphereCollider>();
        sensor.SetRadius(0.3f);
        sensor.SetIsTrigger(true);
        u.AddComponent<PairKiller>(deaths);
        units.emplace_back(u);
    };
    unit("player", 8, 0.0f);
    unit("bot1", 9, -0.3f);
    unit("bot2", 9, 0.3f);
    Step();
    EXPECT_EQ(deaths, 2);
    int alive = 0;
    for (const auto& u : units) alive += u.IsAlive();
    EXPECT_EQ(alive, 1);
    EXPECT_FALSE(units[0].IsAlive());
}

TEST_F(PhysicsComponents, DestroyingObjectsInsideAHandlerIsSafe) {
    GameObject& gate = Gate("gate", {0, 0, 0}, {4, 1, 4});
    auto& listener = gate.AddComponent<Listener>(lines, "gate");
    GameObject& first = Unit("first", {-0.5f, 0, 0});
    GameObject& second = Unit("second", {0.5f, 0, 0});
    first.AddComponent<Listener>(lines, "first");
    second.AddComponent<Listener>(lines, "second");
    Ref<GameObject> firstRef(first);
    Ref<GameObject> secondRef(second);
    // The gate kills whatever enters: the first at once, the second at the end of the frame.
    listener.onEnter = [&](Collider& other) {
        if (other.gameObject().name() == "first") {
            DestroyImmediate(other.gameObject());
        } else {
            Destroy(other.gameObject());
        }
    };
    Step();
    EXPECT_FALSE(firstRef.IsAlive());
    EXPECT_FALSE(secondRef.IsAlive());
    // The first never heard of the gate (it died in the gate's handler); the second did.
    int firstCalls = 0;
    int secondCalls = 0;
    for (const auto& line : lines) {
        firstCalls += line.rfind("first ", 0) == 0;
        secondCalls += line.rfind("second ", 0) == 0;
    }
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    lines.clear();
    Step(3);
    EXPECT_TRUE(lines.empty());
    // Objects made inside a handler join the next step.
    listener.onEnter = [&](Collider&) {};
    Unit("late", {0, 0, 0});
    Step();
    EXPECT_EQ(lines, Lines{"gate enter late"});
}

TEST_F(PhysicsComponents, NamedLayerMatrixLetsHitTriggersMeetOnlyTheOtherCrowd) {
    UseCrowdHitLayers();
    EXPECT_FALSE(PhysicsSettings::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(PhysicsSettings::GetIgnoreLayerCollision(8, 8));
    EXPECT_THROW(PhysicsSettings::IgnoreLayerCollision("PlayerHitTrigger", "Nowhere"),
                 std::invalid_argument);
    // Units of both crowds in a heap, each with a hit trigger child on its crowd's layer.
    auto unit = [&](const std::string& name, int layer, float x) {
        GameObject& u = Unit(name, {x, 0, 0});
        GameObject& hit = u.CreateChild(name + "-hit");
        hit.SetLayer(layer);
        hit.AddComponent<SphereCollider>().SetRadius(0.3f);
        hit.GetComponent<SphereCollider>()->SetIsTrigger(true);
        hit.AddComponent<Listener>(lines, name);
    };
    unit("p1", Layers::NameToLayer("PlayerHitTrigger"), 0.0f);
    unit("p2", Layers::NameToLayer("PlayerHitTrigger"), 0.1f);
    unit("b1", Layers::NameToLayer("BotBitTrigger"), 0.05f);
    Step();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (Lines{"b1 enter p1-hit", "b1 enter p2-hit", "p1 enter b1-hit",
                            "p2 enter b1-hit"}));
}

TEST_F(PhysicsComponents, CollisionCallsCarryTheOtherSideAndTheNormal) {
    GameObject& a = Unit("a", {-1, 0, 0});
    GameObject& b = Unit("b", {1, 0, 0});
    auto& la = a.AddComponent<Listener>(lines, "a");
    auto& lb = b.AddComponent<Listener>(lines, "b");
    a.GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    b.GetComponent<Rigidbody>()->SetVelocity({-3, 0, 0});
    Step(30);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "a hit b");
    EXPECT_EQ(lines[1], "b hit a");
    EXPECT_GT(la.collisionStays, 0);
    EXPECT_EQ(la.lastCollision.rigidbody(), b.GetComponent<Rigidbody>());
    EXPECT_EQ(la.lastCollision.contactCount(), 1);
    // Normals point from the other body to the receiver; impulses push the receiver back.
    EXPECT_NEAR(la.lastCollision.GetContact(0).normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(lb.lastCollision.GetContact(0).normal.x, 1.0f, 1e-4f);
    EXPECT_LT(la.lastCollision.impulse().x, 0.0f);
    EXPECT_GT(lb.lastCollision.impulse().x, 0.0f);
    EXPECT_NEAR(la.lastCollision.relativeVelocity().x, -6.0f, 1e-3f);
    EXPECT_THROW(la.lastCollision.GetContact(1), std::out_of_range);
    b.transform().SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(lines[lines.size() - 2], "a unhit b");
    EXPECT_EQ(lines.back(), "b unhit a");
}

// Two crowds under moving roots, hit triggers meeting the other crowd, a gate across: once
// the buffers have grown, a step (syncing, solving, writing back, calling) allocates nothing.
TEST_F(PhysicsComponents, SteadyStepsThroughComponentsAllocateNothing) {
    PhysicsSettings::IgnoreLayerCollision(8, 8);
    PhysicsSettings::IgnoreLayerCollision(9, 9);
    PhysicsSettings::IgnoreLayerCollision(8, 0);
    PhysicsSettings::IgnoreLayerCollision(9, 0);
    Gate("gate", {0, 0, 3}, {10, 1, 0.2f}).AddComponent<Listener>(lines, "gate");
    std::vector<Rigidbody*> bodies;
    std::vector<CallCounter*> counters;
    auto calls = [&] {
        long n = 0;
        for (CallCounter* c : counters) n += c->calls;
        return n;
    };
    GameObject* roots[2];
    for (int c = 0; c < 2; ++c) {
        roots[c] = &GameObject::Create(c ? "bot" : "player");
        roots[c]->transform().SetPosition({c ? 1.5f : -1.5f, 0, 0});
        for (int i = 0; i < 60; ++i) {
            GameObject& u = roots[c]->CreateChild("u");
            u.transform().SetLocalPosition({0.3f * (i % 6), 0, 0.3f * (i / 6)});
            auto& rb = u.AddComponent<Rigidbody>();
            rb.SetDrag(2.0f);
            u.AddComponent<SphereCollider>().SetRadius(0.2f);
            GameObject& hit = u.CreateChild("hit");
            hit.SetLayer(8 + c);
            auto& sensor = hit.AddComponent<SphereCollider>();
            sensor.SetRadius(0.25f);
            sensor.SetIsTrigger(true);
            counters.push_back(&hit.AddComponent<CallCounter>());
            bodies.push_back(&rb);
        }
    }
    Step();
    PhysicsSystem& system = PhysicsSystem::ForCurrentEngine();
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < 2; ++c) {
                Vec3 p = roots[c]->transform().localPosition();
                roots[c]->transform().SetLocalPosition({p.x + (c ? -0.01f : 0.01f), 0, p.z + 0.02f});
            }
            for (Rigidbody* rb : bodies) {
                Vec3 to = rb->transform().parent()->position() - rb->position();
                rb->AddForce(to * 20.0f);
            }
            system.Step(0.02f);
        }
    };
    step(250);
    long before = calls();
    Physics::Testing::StartCountingAllocations();
    step(20);
    long allocations = Physics::Testing::StopCountingAllocations();
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(calls(), before);  // the crowds were meeting meanwhile
}

TEST_F(PhysicsComponents, NonFiniteVelocitiesAndForcesAreRefusedWithAnError) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GameObject& u = GameObject::Create("u");
    u.SetActive(false);
    auto& rb = u.AddComponent<Rigidbody>();
    u.AddComponent<SphereCollider>().SetRadius(0.2f);
    rb.SetVelocity({1, 0, 0});
    rb.SetVelocity({nan, 0, 0});  // kept until the body exists: refused now
    EXPECT_EQ(rb.velocity(), Vec3(1, 0, 0));
    EXPECT_EQ(harness.capture().Count("non-finite velocity"), 1u);
    u.SetActive(true);
    rb.AddForce({0, 0, inf});
    rb.SetVelocity({0, 0, -inf});
    Step(5);
    EXPECT_EQ(harness.capture().Count("non-finite force"), 1u);
    EXPECT_EQ(harness.capture().Count("non-finite velocity"), 2u);
    EXPECT_EQ(rb.velocity(), Vec3(1, 0, 0));
    EXPECT_NEAR(u.transform().position().x, 0.1f, 1e-5f);
    EXPECT_EQ(u.transform().position().z, 0.0f);
}

struct ShapeCase {
    const char* name;
    Vec3 scale;
    float yaw;    // degrees
    Vec3 inside;  // world points
    Vec3 outside;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PhysicsColliderShape : public PhysicsComponents,
                             public ::testing::WithParamInterface<ShapeCase> {};

// Boxes of size (2, 1, 0.5) scaled and turned by their transform: a small body placed on a
// point inside touches them, one outside does not.
TEST_P(PhysicsColliderShape, BoxFollowsScaleAndYaw) {
    const ShapeCase& c = GetParam();
    GameObject& gate = Gate("gate", {0, 0, 0}, {2, 1, 0.5f});
    gate.transform().SetLocalScale(c.scale);
    gate.transform().SetEulerAngles({0, c.yaw, 0});
    gate.AddComponent<Listener>(lines, "gate");
    GameObject& probe = Unit("probe", c.outside, 0.01f);
    Step();
    EXPECT_TRUE(lines.empty());
    probe.transform().SetPosition(c.inside);
    Step();
    EXPECT_EQ(lines, Lines{"gate enter probe"});
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PhysicsColliderShape,
    ::testing::Values(
        ShapeCase{"Plain", {1, 1, 1}, 0, {0.95f, 0, 0.2f}, {1.05f, 0, 0.0f}},
        ShapeCase{"Scaled", {2, 1, 3}, 0, {1.95f, 0, 0.7f}, {0.0f, 0, 0.8f}},
        // Turned a quarter: the long side runs along z.
        ShapeCase{"Turned", {1, 1, 1}, 90, {0.0f, 0, 0.95f}, {0.95f, 0, 0.0f}},
        // A positive yaw turns +x towards -z.
        ShapeCase{"TurnedHalfway", {1, 1, 1}, 45, {0.6f, 0, -0.6f}, {0.6f, 0, 0.6f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsComponents, SphereRadiusGrowsWithTheLargestScale) {
    GameObject& gate = GameObject::Create("gate");
    gate.transform().SetLocalScale({1, 3, 2});
    auto& sphere = gate.AddComponent<SphereCollider>();
    sphere.SetRadius(1.0f);
    sphere.SetIsTrigger(true);
    gate.AddComponent<Listener>(lines, "gate");
    GameObject& probe = Unit("probe", {2.95f, 0, 0}, 0.01f);
    Step();
    EXPECT_EQ(lines, Lines{"gate enter probe"});
    probe.transform().SetPosition({3.05f, 0, 0});
    Step();
    EXPECT_EQ(lines.back(), "gate exit probe");
}

TEST_F(PhysicsComponents, SettingsSurviveAndBodiesGoWithTheEngine) {
    GameObject& u = Unit("u", {0, 0, 0});
    Step();
    ASSERT_NE(PhysicsSystem::Find(), nullptr);
    EXPECT_FALSE(u.GetComponent<Rigidbody>()->bodyId().IsNull());
    harness.Restart();
    EXPECT_EQ(PhysicsSystem::Find(), nullptr);
    GameObject& v = Unit("v", {0, 0, 0});
    Step();
    EXPECT_FALSE(v.GetComponent<SphereCollider>()->shapeId().IsNull());
}

}  // namespace
}  // namespace Eng
