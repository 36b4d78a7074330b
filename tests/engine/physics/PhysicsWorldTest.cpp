// Tests of the plane physics world on its own: handles, integration, contacts, trigger and
// contact events, layers, the broad phase and determinism.
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Log.h"
#include "tests/engine/physics/AllocationCount.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <utility>
#include <vector>

// Counts heap allocations while armed, to prove that a steady step allocates nothing.
namespace {
std::atomic<bool> gCountAllocations{false};
std::atomic<long> gAllocations{0};
}  // namespace

// NOTE: g++ 12 at -O2 sees malloc and free across the replaced operators and warns about a
// mismatch that is not there (both sides of the pair are replaced here).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (gCountAllocations.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace Eng::Physics::Testing {
void StartCountingAllocations() {
    gAllocations = 0;
    gCountAllocations = true;
}
long StopCountingAllocations() {
    gCountAllocations = false;
    return gAllocations.load();
}
}  // namespace Eng::Physics::Testing

namespace Eng::Physics {
namespace {

constexpr float kDt = 0.02f;

BodyId Dynamic(World& w, PlaneVec pos, float mass = 1.0f, float drag = 0.0f) {
    BodyDef def;
    def.position = pos;
    def.mass = mass;
    def.linearDrag = drag;
    return w.CreateBody(def);
}

BodyId StaticBody(World& w, PlaneVec pos) {
    BodyDef def;
    def.type = BodyType::Static;
    def.position = pos;
    return w.CreateBody(def);
}

ShapeId Circle(World& w, BodyId body, float radius, bool trigger = false, uint8_t layer = 0) {
    ShapeDef def;
    def.radius = radius;
    def.isTrigger = trigger;
    def.layer = layer;
    return w.CreateShape(body, def);
}

ShapeId Box(World& w, BodyId body, PlaneVec half, bool trigger = false, float angle = 0.0f) {
    ShapeDef def;
    def.kind = ShapeKind::Box;
    def.halfExtents = half;
    def.isTrigger = trigger;
    def.angle = angle;
    return w.CreateShape(body, def);
}

// Trigger events of the last step as (phase, lower shape index, higher shape index).
std::vector<std::tuple<EventPhase, uint32_t, uint32_t>> Triggers(const World& w) {
    std::vector<std::tuple<EventPhase, uint32_t, uint32_t>> out;
    for (const TriggerEvent& e : w.triggerEvents()) {
        out.emplace_back(e.phase, e.shapeA.index, e.shapeB.index);
    }
    return out;
}

std::vector<EventPhase> Phases(const World& w) {
    std::vector<EventPhase> out;
    for (const TriggerEvent& e : w.triggerEvents()) out.push_back(e.phase);
    return out;
}

// --- Handles ------------------------------------------------------------------------------

TEST(PhysicsWorld, StaleHandlesAreRecognisedAfterSlotReuse) {
    World w;
    BodyId a = Dynamic(w, {0, 0});
    ShapeId sa = Circle(w, a, 0.2f);
    w.DestroyBody(a);
    EXPECT_FALSE(w.IsValid(a));
    EXPECT_FALSE(w.IsValid(sa));
    BodyId b = Dynamic(w, {1, 0});
    ShapeId sb = Circle(w, b, 0.2f);
    EXPECT_EQ(b.index, a.index);
    EXPECT_EQ(sb.index, sa.index);
    EXPECT_NE(b.generation, a.generation);
    EXPECT_FALSE(w.IsValid(a));
    EXPECT_TRUE(w.IsValid(b));
    EXPECT_THROW(w.GetPosition(a), std::invalid_argument);
    EXPECT_THROW(w.SetCircle(sa, {0, 0}, 1.0f), std::invalid_argument);
    EXPECT_THROW(w.CreateShape(BodyId{}, ShapeDef{}), std::invalid_argument);
    w.DestroyBody(a);  // ignored
    w.DestroyShape(sa);
    EXPECT_TRUE(w.IsValid(sb));
    EXPECT_EQ(w.bodyCount(), 1u);
    EXPECT_EQ(w.shapeCount(), 1u);
}

// --- Integration against closed forms -----------------------------------------------------

struct MotionCase {
    const char* name;
    ForceMode mode;
    bool once;  // applied before the first step only, else before every step
    float value;
    float mass;
    float drag;
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

// Closed-form position and velocity after t seconds, starting at rest.
std::pair<float, float> Expected(const MotionCase& c, float t) {
    bool massScaled = c.mode == ForceMode::Force || c.mode == ForceMode::Impulse;
    float k = massScaled ? c.value / c.mass : c.value;
    if (c.once) {  // velocity k at t = 0, then drag only
        if (c.drag == 0.0f) return {k * t, k};
        return {k * (1.0f - std::exp(-c.drag * t)) / c.drag, k * std::exp(-c.drag * t)};
    }
    if (c.drag == 0.0f) return {0.5f * k * t * t, k * t};
    float terminal = k / c.drag;
    float e = std::exp(-c.drag * t);
    return {terminal * (t - (1.0f - e) / c.drag), terminal * (1.0f - e)};
}

class PhysicsMotion : public ::testing::TestWithParam<MotionCase> {};

TEST_P(PhysicsMotion, FollowsTheClosedForm) {
    const MotionCase& c = GetParam();
    World w;
    BodyId body = Dynamic(w, {0, 0}, c.mass, c.drag);
    Circle(w, body, 0.0f);  // a zero radius must not make the body immovable
    const int steps = 100;
    for (int i = 0; i < steps; ++i) {
        if (!c.once || i == 0) w.AddForce(body, {c.value, 0.0f}, c.mode);
        w.Step(kDt);
    }
    auto [x, v] = Expected(c, steps * kDt);
    EXPECT_NEAR(w.GetPosition(body).x, x, 1e-3f * std::max(1.0f, std::abs(x)));
    EXPECT_NEAR(w.GetVelocity(body).x, v, 1e-3f * std::max(1.0f, std::abs(v)));
    EXPECT_EQ(w.GetPosition(body).y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PhysicsMotion,
    ::testing::Values(MotionCase{"Force", ForceMode::Force, false, 6.0f, 3.0f, 0.0f},
                      MotionCase{"ForceWithDrag", ForceMode::Force, false, 6.0f, 3.0f, 1.5f},
                      MotionCase{"Acceleration", ForceMode::Acceleration, false, 2.0f, 7.0f, 0.0f},
                      MotionCase{"AccelerationWithDrag", ForceMode::Acceleration, false, 2.0f,
                                 7.0f, 0.5f},
                      MotionCase{"Impulse", ForceMode::Impulse, true, 4.0f, 2.0f, 0.0f},
                      MotionCase{"ImpulseWithDrag", ForceMode::Impulse, true, 4.0f, 2.0f, 2.0f},
                      MotionCase{"VelocityChange", ForceMode::VelocityChange, true, 3.0f, 9.0f,
                                 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorld, ForcesActForOneStepOnly) {
    World w;
    BodyId body = Dynamic(w, {0, 0}, 2.0f);
    w.AddForce(body, {10.0f, 0.0f});
    w.Step(kDt);
    float v = w.GetVelocity(body).x;
    EXPECT_NEAR(v, 10.0f / 2.0f * kDt, 1e-6f);
    w.Step(kDt);
    EXPECT_FLOAT_EQ(w.GetVelocity(body).x, v);
}

TEST(PhysicsWorld, StaticAndKinematicBodiesIgnoreForces) {
    World w;
    BodyId s = StaticBody(w, {0, 0});
    BodyDef def;
    def.type = BodyType::Kinematic;
    BodyId k = w.CreateBody(def);
    w.AddForce(s, {5, 5});
    w.AddForce(k, {5, 5}, ForceMode::VelocityChange);
    w.Step(kDt);
    EXPECT_EQ(w.GetPosition(s), PlaneVec(0, 0));
    EXPECT_EQ(w.GetPosition(k), PlaneVec(0, 0));
}

// --- Contacts -----------------------------------------------------------------------------

TEST(PhysicsWorld, OverlappingCirclesSeparateWithoutBouncing) {
    World w;
    BodyId a = Dynamic(w, {0.0f, 0.0f});
    BodyId b = Dynamic(w, {0.1f, 0.0f});
    Circle(w, a, 0.2f);
    Circle(w, b, 0.2f);
    for (int i = 0; i < 60; ++i) w.Step(kDt);
    float gap = w.GetPosition(b).x - w.GetPosition(a).x;
    EXPECT_GT(gap, 0.4f - 2 * w.settings().linearSlop);
    EXPECT_LT(gap, 0.45f);
    // Momentum stays zero and nothing keeps flying apart.
    EXPECT_NEAR(w.GetVelocity(a).x + w.GetVelocity(b).x, 0.0f, 1e-5f);
    EXPECT_LT(std::abs(w.GetVelocity(b).x), 0.05f);
}

TEST(PhysicsWorld, HeadOnCollisionStopsWithoutBounce) {
    World w;
    BodyId a = Dynamic(w, {-1.0f, 0.0f});
    BodyId b = Dynamic(w, {1.0f, 0.0f});
    Circle(w, a, 0.2f);
    Circle(w, b, 0.2f);
    w.SetVelocity(a, {5, 0});
    w.SetVelocity(b, {-5, 0});
    for (int i = 0; i < 50; ++i) w.Step(kDt);
    EXPECT_NEAR(w.GetVelocity(a).x, 0.0f, 1e-4f);
    EXPECT_NEAR(w.GetVelocity(b).x, 0.0f, 1e-4f);
    EXPECT_GT(w.GetPosition(b).x - w.GetPosition(a).x, 0.39f);
}

struct WallCase {
    const char* name;
    bool box;     // the pushed body is a box rather than a circle
    float angle;  // wall rotation
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class PhysicsWall : public ::testing::TestWithParam<WallCase> {};

// A body pushed into a static wall rests against it: no tunnelling, no creeping through, no
// drifting away.
TEST_P(PhysicsWall, PushedBodyRestsAgainstStaticWall) {
    const WallCase& c = GetParam();
    World w;
    BodyId wall = StaticBody(w, {0, 0});
    Box(w, wall, {0.5f, 500.0f}, false, c.angle);
    BodyId body = Dynamic(w, {-2.0f, 0.0f});
    if (c.box) {
        Box(w, body, {0.2f, 0.2f});
    } else {
        Circle(w, body, 0.2f);
    }
    for (int i = 0; i < 200; ++i) {
        w.AddForce(body, {30.0f, 0.0f});
        w.Step(kDt);
    }
    // Measured across the wall, the body's near side rests on its face.
    PlaneVec p = w.GetPosition(body);
    float across = std::cos(c.angle) * p.x + std::sin(c.angle) * p.y;
    EXPECT_NEAR(across + 0.2f, -0.5f, 0.02f);
    EXPECT_LT(std::abs(w.GetVelocity(body).x * std::cos(c.angle) +
                       w.GetVelocity(body).y * std::sin(c.angle)),
              0.05f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsWall,
                         ::testing::Values(WallCase{"Circle", false, 0.0f},
                                           WallCase{"Box", true, 0.0f},
                                           WallCase{"CircleSlanted", false, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorld, KinematicBodyPushesDynamicAndIsNotPushedBack) {
    World w;
    BodyDef def;
    def.type = BodyType::Kinematic;
    def.position = {-1.0f, 0.0f};
    BodyId pusher = w.CreateBody(def);
    Circle(w, pusher, 0.5f);
    BodyId ball = Dynamic(w, {0.0f, 0.0f});
    Circle(w, ball, 0.2f);
    for (int i = 1; i <= 100; ++i) {
        w.MoveKinematic(pusher, {-1.0f + 0.04f * i, 0.0f});
        w.Step(kDt);
        EXPECT_FLOAT_EQ(w.GetPosition(pusher).x, -1.0f + 0.04f * i);
    }
    EXPECT_GT(w.GetPosition(ball).x - w.GetPosition(pusher).x, 0.7f - 0.02f);
}

TEST(PhysicsWorld, BodiesOfOneShapeSetDoNotCollideWithThemselves) {
    World w;
    BodyId a = Dynamic(w, {0, 0});
    Circle(w, a, 0.2f);
    Circle(w, a, 0.3f, true);
    w.Step(kDt);
    EXPECT_EQ(w.contactCount(), 0u);
    EXPECT_TRUE(w.triggerEvents().empty());
    EXPECT_EQ(w.GetPosition(a), PlaneVec(0, 0));
}

// A crowd pulled to its centre (the game's load): it settles densely without exploding.
TEST(PhysicsWorld, CrowdPulledToItsCentreSettlesWithSmallOverlap) {
    World w;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const int n = 600;
    std::vector<BodyId> units;
    for (int i = 0; i < n; ++i) {
        BodyId b = Dynamic(w, {u(rng) * 6.0f, u(rng) * 6.0f}, 1.0f, 1.0f);
        Circle(w, b, 0.2f);
        units.push_back(b);
    }
    const float targetRadius = std::sqrt(2.0f * n / 3.14159265f);
    for (int step = 0; step < 300; ++step) {
        for (BodyId b : units) {
            PlaneVec p = w.GetPosition(b);
            w.AddForce(b, -p * (100.0f / targetRadius));
        }
        w.Step(kDt);
    }
    float maxOverlap = 0.0f;
    float maxSpeed = 0.0f;
    float maxDist = 0.0f;
    for (int i = 0; i < n; ++i) {
        PlaneVec pi = w.GetPosition(units[i]);
        maxSpeed = std::max(maxSpeed, glm::length(w.GetVelocity(units[i])));
        maxDist = std::max(maxDist, glm::length(pi));
        for (int j = i + 1; j < n; ++j) {
            float d = glm::length(w.GetPosition(units[j]) - pi);
            maxOverlap = std::max(maxOverlap, 0.4f - d);
        }
    }
    EXPECT_LT(maxOverlap, 0.08f);
    EXPECT_LT(maxSpeed, 1.0f);
    // Packed near the hexagonal density (about 7.2 circles per square unit).
    EXPECT_LT(maxDist, std::sqrt(n / (3.14159265f * 5.0f)));
}

// Units dropped on one point (a spawn on a single spot, a teleport) spread out as a disc of
// packed circles within a bounded number of steps: neither into a line along one axis nor
// with contacts that keep growing with the square of the pile.
TEST(PhysicsWorld, PileOnOnePointSpreadsAsADisc) {
    World w;
    const int n = 600;
    std::vector<BodyId> units;
    for (int i = 0; i < n; ++i) {
        BodyId b = Dynamic(w, {3.0f, -2.0f}, 1.0f, 2.0f);
        Circle(w, b, 0.2f);
        units.push_back(b);
    }
    for (int step = 0; step < 40; ++step) w.Step(kDt);
    PlaneVec mean{0.0f, 0.0f};
    for (BodyId b : units) mean += w.GetPosition(b) / static_cast<float>(n);
    float varX = 0.0f, varZ = 0.0f, maxDist = 0.0f;
    for (BodyId b : units) {
        PlaneVec d = w.GetPosition(b) - mean;
        varX += d.x * d.x / n;
        varZ += d.y * d.y / n;
        maxDist = std::max(maxDist, glm::length(d));
    }
    EXPECT_NEAR(mean.x, 3.0f, 0.5f);
    EXPECT_NEAR(mean.y, -2.0f, 0.5f);
    // As wide one way as the other.
    EXPECT_GT(varZ, 0.7f * varX);
    EXPECT_LT(varZ, 1.4f * varX);
    // A packed disc holds about 7.2 circles per square unit; a loose one is allowed.
    const float packedRadius = std::sqrt(n / (7.2f * 3.14159265f));
    EXPECT_LT(maxDist, 2.5f * packedRadius);
    // Each circle touches a few neighbours only (six in a packed disc; the pile is still
    // easing), not a share of the whole pile.
    EXPECT_LT(w.contactCount(), static_cast<size_t>(8 * n));
}

// Circles on one centre are pushed apart along a direction of their pair's own: every pair
// of a pile its own, all directions taken, and A away from B as B away from A.
TEST(PhysicsWorld, CoincidentCirclesGetANormalOfTheirPairSpreadOverDirections) {
    Detail::ShapeGeom a;
    a.center = {1.0f, 2.0f};
    a.radius = 0.2f;
    Detail::ShapeGeom b = a;
    std::set<int> octants;
    std::set<std::pair<float, float>> normals;
    for (uint32_t i = 0; i < 12; ++i) {
        for (uint32_t j = i + 1; j < 12; ++j) {
            Detail::Manifold m = Detail::Collide(a, b, i, j);
            EXPECT_NEAR(glm::length(m.normal), 1.0f, 1e-5f);
            EXPECT_FLOAT_EQ(m.separation, -0.4f);
            EXPECT_EQ(Detail::Collide(b, a, j, i).normal, -m.normal);
            normals.insert({m.normal.x, m.normal.y});
            float angle = std::atan2(m.normal.y, m.normal.x);
            octants.insert(static_cast<int>(std::floor((angle + 3.14159265f) / (3.14159265f / 4))));
        }
    }
    EXPECT_EQ(normals.size(), 66u);
    EXPECT_GE(octants.size(), 8u);
}

// --- Refused values -----------------------------------------------------------------------

struct NonFiniteCase {
    const char* name;
    void (*apply)(World& w, BodyId body);
    const char* logged;
};

void PrintTo(const NonFiniteCase& c, std::ostream* os) { *os << c.name; }

class PhysicsNonFinite : public ::testing::TestWithParam<NonFiniteCase> {};

// One bad value must not poison the body nor those it touches: it is refused and logged, and
// the body goes on as if it had never been given.
TEST_P(PhysicsNonFinite, IsRefusedWithAnErrorAndPoisonsNothing) {
    const NonFiniteCase& c = GetParam();
    auto capture = std::make_shared<LogCapture>();
    Log::AddSink(capture);
    World w;
    BodyId a = Dynamic(w, {0.0f, 0.0f});
    BodyId b = Dynamic(w, {0.3f, 0.0f});
    Circle(w, a, 0.2f);
    Circle(w, b, 0.2f);
    w.SetVelocity(a, {1.0f, 0.0f});
    c.apply(w, a);
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    Log::RemoveSink(capture);
    for (BodyId body : {a, b}) {
        EXPECT_TRUE(std::isfinite(w.GetPosition(body).x) && std::isfinite(w.GetPosition(body).y));
        EXPECT_TRUE(std::isfinite(w.GetVelocity(body).x) && std::isfinite(w.GetVelocity(body).y));
    }
    // The pair still separated and kept its momentum.
    EXPECT_GT(w.GetPosition(b).x - w.GetPosition(a).x, 0.39f);
    EXPECT_NEAR(w.GetVelocity(a).x + w.GetVelocity(b).x, 1.0f, 1e-4f);
    ASSERT_EQ(capture->lines().size(), 1u);
    EXPECT_EQ(capture->lines()[0].level, LogLevel::Error);
    EXPECT_NE(capture->lines()[0].text.find(c.logged), std::string::npos) << capture->lines()[0].text;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Setters, PhysicsNonFinite,
    ::testing::Values(
        NonFiniteCase{"NaNForce", [](World& w, BodyId b) { w.AddForce(b, {kNaN, 0.0f}); },
                      "non-finite force"},
        NonFiniteCase{"InfiniteAcceleration",
                      [](World& w, BodyId b) { w.AddForce(b, {0.0f, kInf}, ForceMode::Acceleration); },
                      "non-finite acceleration"},
        NonFiniteCase{"InfiniteImpulse",
                      [](World& w, BodyId b) { w.AddForce(b, {-kInf, 1.0f}, ForceMode::Impulse); },
                      "non-finite impulse"},
        NonFiniteCase{"NaNVelocityChange",
                      [](World& w, BodyId b) {
                          w.AddForce(b, {1.0f, kNaN}, ForceMode::VelocityChange);
                      },
                      "non-finite velocity change"},
        NonFiniteCase{"NaNVelocity", [](World& w, BodyId b) { w.SetVelocity(b, {kNaN, kNaN}); },
                      "non-finite velocity"},
        NonFiniteCase{"InfiniteStartingVelocity",
                      [](World& w, BodyId) {
                          BodyDef def;
                          def.position = {50.0f, 50.0f};
                          def.velocity = {kInf, 0.0f};
                          BodyId far = w.CreateBody(def);
                          EXPECT_EQ(w.GetVelocity(far), PlaneVec(0.0f, 0.0f));
                      },
                      "non-finite velocity"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Trigger events -----------------------------------------------------------------------

struct TriggerFixture : ::testing::Test {
    World w;
    BodyId gateBody = StaticBody(w, {0, 0});
    ShapeId gate = Box(w, gateBody, {0.05f, 2.0f}, true);  // a thin trigger across x = 0
    BodyId unitBody = Dynamic(w, {-1.0f, 0.0f});
    ShapeId unit = Circle(w, unitBody, 0.2f);
};

TEST_F(TriggerFixture, WalkingThroughGivesEnterStaysThenExit) {
    w.SetVelocity(unitBody, {1.0f, 0.0f});
    std::vector<EventPhase> seen;
    for (int i = 0; i < 150; ++i) {
        w.Step(kDt);
        for (EventPhase p : Phases(w)) {
            if (seen.empty() || seen.back() != p || p != EventPhase::Stay) seen.push_back(p);
        }
    }
    EXPECT_EQ(seen, (std::vector<EventPhase>{EventPhase::Enter, EventPhase::Stay, EventPhase::Exit}));
    ASSERT_TRUE(w.triggerEvents().empty());
}

TEST_F(TriggerFixture, TeleportAcrossTheTriggerEntersAndExitsInOneStep) {
    w.Step(kDt);
    ASSERT_TRUE(w.triggerEvents().empty());
    w.SetPosition(unitBody, {3.0f, 0.5f});
    w.Step(kDt);
    auto events = Triggers(w);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<0>(events[0]), EventPhase::Enter);
    EXPECT_EQ(std::get<0>(events[1]), EventPhase::Exit);
    EXPECT_EQ(std::get<1>(events[0]), std::min(gate.index, unit.index));
    w.Step(kDt);
    EXPECT_TRUE(w.triggerEvents().empty());
}

TEST_F(TriggerFixture, FastBodyCannotTunnelThroughThinTrigger) {
    w.SetVelocity(unitBody, {150.0f, 0.0f});  // 3 units per step
    w.Step(kDt);
    w.Step(kDt);
    EXPECT_EQ(Phases(w), (std::vector<EventPhase>{EventPhase::Enter, EventPhase::Exit}));
}

TEST_F(TriggerFixture, TeleportPastTheEndOfTheTriggerMissesIt) {
    w.Step(kDt);
    // The move's bounds cover the trigger, the path itself passes beyond its end.
    w.SetPosition(unitBody, {0.5f, 6.0f});
    w.Step(kDt);
    EXPECT_TRUE(w.triggerEvents().empty());
}

TEST_F(TriggerFixture, DisablingTheTriggerWhileInsideExitsAndEnablingEntersAgain) {
    w.SetPosition(unitBody, {0.0f, 0.0f});
    w.Step(kDt);
    ASSERT_EQ(Phases(w), std::vector<EventPhase>{EventPhase::Enter});
    w.SetEnabled(gate, false);
    w.Step(kDt);
    EXPECT_EQ(Phases(w), std::vector<EventPhase>{EventPhase::Exit});
    w.Step(kDt);
    EXPECT_TRUE(w.triggerEvents().empty());
    w.SetEnabled(gate, true);
    w.Step(kDt);
    EXPECT_EQ(Phases(w), std::vector<EventPhase>{EventPhase::Enter});
}

TEST_F(TriggerFixture, ReEnabledShapeDoesNotSweepFromWhereItWasDisabled) {
    w.SetEnabled(unit, false);
    w.Step(kDt);
    w.SetPosition(unitBody, {3.0f, 0.0f});
    w.Step(kDt);
    w.SetEnabled(unit, true);
    w.Step(kDt);
    EXPECT_TRUE(w.triggerEvents().empty());
}

TEST_F(TriggerFixture, DestroyedBodyInsideEndsWithStaleExit) {
    w.SetPosition(unitBody, {0.0f, 0.0f});
    w.Step(kDt);
    w.DestroyBody(unitBody);
    BodyId other = Dynamic(w, {5.0f, 5.0f});  // may take the freed slots
    Circle(w, other, 0.2f);
    w.Step(kDt);
    ASSERT_EQ(Phases(w), std::vector<EventPhase>{EventPhase::Exit});
    const TriggerEvent& e = w.triggerEvents()[0];
    EXPECT_TRUE(w.IsValid(e.shapeA) != w.IsValid(e.shapeB));
}

TEST_F(TriggerFixture, TriggerNeedsAMovingBodyOnOneSide) {
    w.SetType(unitBody, BodyType::Static);
    w.SetPosition(unitBody, {0, 0});
    w.Step(kDt);
    EXPECT_TRUE(w.triggerEvents().empty());
    w.SetType(unitBody, BodyType::Kinematic);
    w.Step(kDt);
    EXPECT_EQ(Phases(w), std::vector<EventPhase>{EventPhase::Enter});
}

TEST_F(TriggerFixture, TriggersNeverPush) {
    w.SetPosition(unitBody, {0.0f, 0.0f});
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    EXPECT_EQ(w.GetPosition(unitBody), PlaneVec(0, 0));
}

TEST_F(TriggerFixture, ShapeTurnedSolidEndsItsTriggerPair) {
    w.SetPosition(unitBody, {0.0f, 0.0f});
    w.Step(kDt);
    w.SetTrigger(gate, false);
    w.Step(kDt);
    EXPECT_EQ(Phases(w), std::vector<EventPhase>{EventPhase::Exit});
    ASSERT_EQ(w.contactEvents().size(), 1u);
    EXPECT_EQ(w.contactEvents()[0].phase, EventPhase::Enter);
}

// Two crowds' hit triggers: each layer meets only the other.
TEST(PhysicsWorld, LayerMatrixLetsHitTriggersMeetOnlyTheOtherCrowd) {
    World w;
    const uint8_t kPlayerHit = 8;
    const uint8_t kBotHit = 9;
    for (int layer = 0; layer < kMaxLayers; ++layer) {
        w.SetLayerCollision(kPlayerHit, layer, layer == kBotHit);
        w.SetLayerCollision(kBotHit, layer, layer == kPlayerHit);
    }
    EXPECT_TRUE(w.GetLayerCollision(kBotHit, kPlayerHit));
    EXPECT_FALSE(w.GetLayerCollision(kPlayerHit, kPlayerHit));
    EXPECT_TRUE(w.GetLayerCollision(0, 0));
    // Two player units and one bot unit on one spot, each with a body and a hit trigger.
    std::vector<ShapeId> hits;
    for (uint8_t layer : {kPlayerHit, kPlayerHit, kBotHit}) {
        BodyId b = Dynamic(w, {0, 0});
        Circle(w, b, 0.2f);
        hits.push_back(Circle(w, b, 0.25f, true, layer));
    }
    w.Step(kDt);
    std::set<std::pair<uint32_t, uint32_t>> met;
    for (const TriggerEvent& e : w.triggerEvents()) met.insert({e.shapeA.index, e.shapeB.index});
    auto key = [](ShapeId a, ShapeId b) {
        return std::pair{std::min(a.index, b.index), std::max(a.index, b.index)};
    };
    EXPECT_EQ(met, (std::set{key(hits[0], hits[2]), key(hits[1], hits[2])}));
    EXPECT_THROW(w.SetLayerCollision(32, 0, true), std::invalid_argument);
}

// --- Contact events -----------------------------------------------------------------------

TEST(PhysicsWorld, ContactEventsFollowTouching) {
    World w;
    BodyId a = Dynamic(w, {-1.0f, 0.0f});
    BodyId b = StaticBody(w, {0.0f, 0.0f});
    ShapeId sa = Circle(w, a, 0.2f);
    ShapeId sb = Box(w, b, {0.3f, 0.3f});
    w.SetVelocity(a, {4.0f, 0.0f});
    std::vector<EventPhase> seen;
    bool sawImpact = false;
    for (int i = 0; i < 30; ++i) {
        w.Step(kDt);
        for (const ContactEvent& e : w.contactEvents()) {
            seen.push_back(e.phase);
            if (e.phase == EventPhase::Enter) {
                // Normal from A to B, whichever order the pair has.
                PlaneVec expected = e.shapeA == sa ? PlaneVec{1, 0} : PlaneVec{-1, 0};
                EXPECT_NEAR(e.normal.x, expected.x, 1e-4f);
                EXPECT_GT(e.normalImpulse, 0.0f);
                sawImpact = true;
            }
        }
    }
    ASSERT_TRUE(sawImpact);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), EventPhase::Enter);
    EXPECT_TRUE(std::all_of(seen.begin() + 1, seen.end(),
                            [](EventPhase p) { return p == EventPhase::Stay; }));
    w.SetPosition(a, {-3.0f, 0.0f});
    w.SetVelocity(a, {0, 0});
    w.Step(kDt);
    ASSERT_EQ(w.contactEvents().size(), 1u);
    EXPECT_EQ(w.contactEvents()[0].phase, EventPhase::Exit);
    (void)sb;
}

// Pairs report contacts when either shape asks; silenced pairs still push.
TEST(PhysicsWorld, ContactEventsFollowTheShapesThatAskForThem) {
    World w;
    struct Case {
        bool a;
        bool b;
        bool reported;
    };
    for (Case c : {Case{true, true, true}, Case{true, false, true}, Case{false, false, false}}) {
        BodyId ba = Dynamic(w, {-0.1f, 10.0f * c.a + c.b});
        BodyId bb = Dynamic(w, {0.1f, 10.0f * c.a + c.b});
        ShapeId sa = Circle(w, ba, 0.2f);
        ShapeId sb = Circle(w, bb, 0.2f);
        w.SetContactEvents(sa, c.a);
        w.SetContactEvents(sb, c.b);
        w.Step(kDt);
        size_t events = 0;
        for (const ContactEvent& e : w.contactEvents()) {
            events += (e.shapeA == sa || e.shapeA == sb) && e.phase == EventPhase::Enter;
        }
        EXPECT_EQ(events, c.reported ? 1u : 0u) << c.a << c.b;
        for (int i = 0; i < 30; ++i) w.Step(kDt);
        EXPECT_GT(w.GetPosition(bb).x - w.GetPosition(ba).x, 0.39f);
        w.DestroyBody(ba);
        w.DestroyBody(bb);
        w.Step(kDt);
    }
}

// Bodies made between steps lie beyond everything the last step knew, and a body made in
// the place of a destroyed one takes its indices: each pair is still continued or started as
// its own, and the solver moves the right bodies.
TEST(PhysicsWorld, PairsOfBodiesMadeOrRemadeBetweenStepsAreTrackedAsTheirOwn) {
    World w;
    BodyId wall = StaticBody(w, {0.0f, 0.0f});
    Box(w, wall, {0.5f, 50.0f});
    std::vector<BodyId> arrivals;
    std::vector<ShapeId> shapes;
    auto step = [&] {
        for (BodyId b : arrivals) w.AddForce(b, {30.0f, 0.0f});
        w.Step(kDt);
    };
    auto phaseOf = [&](ShapeId s) {
        int found = 0;
        EventPhase phase = EventPhase::Stay;
        for (const ContactEvent& e : w.contactEvents()) {
            if (e.shapeA == s || e.shapeB == s) {
                ++found;
                phase = e.phase;
            }
        }
        EXPECT_EQ(found, 1) << "shape " << s.index;
        return phase;
    };
    for (int i = 0; i < 6; ++i) {
        // One step with the new body alone would not do: it arrives while the others rest.
        arrivals.push_back(Dynamic(w, {-0.69f, 1.0f * static_cast<float>(i)}));
        shapes.push_back(Circle(w, arrivals.back(), 0.2f));
        step();
        ASSERT_EQ(w.contactEvents().size(), static_cast<size_t>(i + 1));
        for (int j = 0; j <= i; ++j) {
            EXPECT_EQ(phaseOf(shapes[j]), j == i ? EventPhase::Enter : EventPhase::Stay)
                << "arrival " << j << " in step " << i;
        }
    }

    const BodyId gone = arrivals[2];
    const ShapeId goneShape = shapes[2];
    w.DestroyBody(gone);
    arrivals[2] = Dynamic(w, {-0.69f, 2.0f});
    shapes[2] = Circle(w, arrivals[2], 0.2f);
    ASSERT_EQ(arrivals[2].index, gone.index);
    ASSERT_EQ(shapes[2].index, goneShape.index);
    step();
    EXPECT_EQ(phaseOf(shapes[2]), EventPhase::Enter);
    EXPECT_EQ(phaseOf(goneShape), EventPhase::Exit);
    for (int j : {0, 1, 3, 4, 5}) EXPECT_EQ(phaseOf(shapes[j]), EventPhase::Stay);

    for (int i = 0; i < 30; ++i) step();
    for (size_t j = 0; j < arrivals.size(); ++j) {
        EXPECT_NEAR(w.GetPosition(arrivals[j]).x, -0.7f, 0.02f) << "arrival " << j;
        EXPECT_NEAR(w.GetPosition(arrivals[j]).y, static_cast<float>(j), 1e-4f) << "arrival " << j;
    }
}

// A body whose contacts ended moves freely again: exactly as one that never had any.
TEST(PhysicsWorld, BodyLeavingItsContactsFollowsTheClosedFormAgain) {
    World w;
    BodyId a = Dynamic(w, {0.0f, 0.0f}, 1.0f, 2.0f);
    BodyId b = Dynamic(w, {0.3f, 0.0f});
    Circle(w, a, 0.2f);
    Circle(w, b, 0.2f);
    w.Step(kDt);
    ASSERT_GT(w.contactCount(), 0u);
    World lone;
    BodyId reference = Dynamic(lone, {-5.0f, 0.0f}, 1.0f, 2.0f);
    Circle(lone, reference, 0.2f);
    w.SetPosition(a, {-5.0f, 0.0f});
    w.SetVelocity(a, {0.0f, 0.0f});
    for (int i = 0; i < 5; ++i) {
        w.AddForce(a, {0.0f, 8.0f});
        lone.AddForce(reference, {0.0f, 8.0f});
        w.Step(kDt);
        lone.Step(kDt);
        ASSERT_EQ(w.GetPosition(a), lone.GetPosition(reference)) << "step " << i;
        ASSERT_EQ(w.GetVelocity(a), lone.GetVelocity(reference)) << "step " << i;
    }
}

// --- Broad phase --------------------------------------------------------------------------

// Mixed sizes (tiny, cell-sized, huge), a far-away outlier and rotated boxes: the pairs found
// are exactly the overlapping pairs a brute-force test finds, each once.
TEST(PhysicsWorld, BroadPhaseFindsExactlyTheOverlappingPairs) {
    World w;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-8.0f, 8.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::pair<ShapeId, Detail::ShapeGeom>> items;
    auto add = [&](PlaneVec at, bool box, float size, float aspect, float angle) {
        BodyId b = Dynamic(w, at);
        Detail::ShapeGeom g;
        g.center = at;
        ShapeId s;
        if (box) {
            g.kind = ShapeKind::Box;
            g.half = {size, size * aspect};
            g.c = std::cos(angle);
            g.s = std::sin(angle);
            s = Box(w, b, g.half, true, angle);
        } else {
            g.radius = size;
            s = Circle(w, b, size, true);
        }
        items.push_back({s, g});
    };
    for (int i = 0; i < 400; ++i) {
        float size = unit(rng) < 0.9f ? 0.05f + 0.3f * unit(rng) : 0.5f + 4.0f * unit(rng);
        add({pos(rng), pos(rng)}, unit(rng) < 0.5f, size, 0.2f + unit(rng), 6.28f * unit(rng));
    }
    add({5000.0f, -3000.0f}, false, 0.2f, 1.0f, 0.0f);
    add({5000.1f, -3000.0f}, true, 0.2f, 1.0f, 0.5f);
    w.Step(1e-6f);

    std::set<std::pair<uint32_t, uint32_t>> found;
    for (const TriggerEvent& e : w.triggerEvents()) {
        ASSERT_EQ(e.phase, EventPhase::Enter);
        ASSERT_TRUE(found.insert({e.shapeA.index, e.shapeB.index}).second) << "duplicate pair";
    }
    std::set<std::pair<uint32_t, uint32_t>> expected;
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j) {
            Detail::Manifold m = Detail::Collide(items[i].second, items[j].second,
                                                 static_cast<uint32_t>(i), static_cast<uint32_t>(j));
            if (m.separation <= 0.0f) {
                expected.insert({items[i].first.index, items[j].first.index});
            }
        }
    }
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(found.count({items[400].first.index, items[401].first.index}), 1u);
}

// Rows of cells are scanned as one stretch of proxies where each cell holds its bucket alone,
// and cell by cell where a bucket holds several cells (a far-away shape stretches the table so
// that cells of many rows share buckets) or a row runs off the end of the table. Either way a
// shape must meet its partners in the order of a scan cell by cell: its own cell (only shapes
// after it), the one to the right, then the row above from left to right, and within a cell
// in the order they were added, since that order fixes the order of contacts.
TEST(PhysicsWorld, BroadPhaseMeetsPartnersCellByCellInTheOrderTheyWereAdded) {
    constexpr float kCell = 0.7f;
    for (bool farAway : {false, true}) {
        SCOPED_TRACE(farAway ? "buckets shared by cells" : "one cell a bucket");
        Detail::BroadPhase grid;
        grid.Begin(kCell);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> pos(-6.0f, 6.0f);
        std::uniform_real_distribution<float> size(0.05f, 0.3f);
        std::vector<Detail::Bounds> boxes;
        auto add = [&](PlaneVec at, float r) {
            auto [p, place] = grid.Add();
            p.box = {at - PlaneVec{r, r}, at + PlaneVec{r, r}};
            p.body = p.shape = static_cast<uint32_t>(boxes.size());
            p.category = 1;
            p.mask = ~0u;
            p.flags = Detail::kProxyMoving | Detail::kProxyDynamic;
            place.geom.center = at;
            boxes.push_back(p.box);
        };
        for (int i = 0; i < 600; ++i) add({pos(rng), pos(rng)}, size(rng));
        if (farAway) add({3000.0f, 2000.0f}, 0.2f);
        grid.Build();

        auto cellOf = [&](uint32_t shape) {
            PlaneVec centre = 0.5f * (boxes[shape].min + boxes[shape].max);
            return std::pair<int, int>{static_cast<int>(std::floor(centre.x * (1.0f / kCell))),
                                       static_cast<int>(std::floor(centre.y * (1.0f / kCell)))};
        };
        const std::pair<int, int> kOrder[] = {{0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
        grid.FindPairs([&](const Detail::Proxy& a, const Detail::Placement&, const Detail::Proxy& b,
                           const Detail::Placement&) { pairs.push_back({a.shape, b.shape}); });

        std::set<uint32_t> done;  // scanning shapes whose turn is over
        for (size_t k = 0; k < pairs.size(); ++k) {
            const auto [a, b] = pairs[k];
            if (k > 0 && pairs[k - 1].first != a) {
                done.insert(pairs[k - 1].first);
                ASSERT_EQ(done.count(a), 0u) << "shape " << a << " scans twice";
            }
            auto [ax, ay] = cellOf(a);
            auto [bx, by] = cellOf(b);
            auto rank = std::find(std::begin(kOrder), std::end(kOrder),
                                  std::pair<int, int>{bx - ax, by - ay}) -
                        std::begin(kOrder);
            ASSERT_LT(rank, 5) << a << " met " << b << " outside its half of the neighbours";
            if (rank == 0) {
                EXPECT_LT(a, b) << "own cell: only shapes added after it";
            }
            if (k == 0 || pairs[k - 1].first != a) continue;
            const uint32_t before = pairs[k - 1].second;
            auto [px, py] = cellOf(before);
            auto previousRank = std::find(std::begin(kOrder), std::end(kOrder),
                                          std::pair<int, int>{px - ax, py - ay}) -
                                std::begin(kOrder);
            EXPECT_TRUE(previousRank < rank || (previousRank == rank && before < b))
                << a << " met " << before << " before " << b;
        }

        std::set<std::pair<uint32_t, uint32_t>> found, expected;
        for (auto [a, b] : pairs) {
            EXPECT_TRUE(found.insert({std::min(a, b), std::max(a, b)}).second) << "duplicate pair";
        }
        for (uint32_t a = 0; a < boxes.size(); ++a) {
            for (uint32_t b = a + 1; b < boxes.size(); ++b) {
                const Detail::Bounds& p = boxes[a];
                const Detail::Bounds& q = boxes[b];
                if (p.min.x <= q.max.x && q.min.x <= p.max.x && p.min.y <= q.max.y &&
                    q.min.y <= p.max.y) {
                    expected.insert({a, b});
                }
            }
        }
        EXPECT_GT(expected.size(), 300u);
        EXPECT_EQ(found, expected);
    }
}

// --- Determinism and allocation -----------------------------------------------------------

// Two crowds running into each other with hit triggers: the game's workload, small.
struct Crowds {
    World w;
    std::vector<BodyId> bodies;
    std::vector<int> side;
    explicit Crowds(unsigned seed, int perCrowd = 150) {
        w.SetLayerCollision(1, 1, false);
        w.SetLayerCollision(2, 2, false);
        w.SetLayerCollision(1, 0, false);
        w.SetLayerCollision(2, 0, false);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < perCrowd; ++i) {
                BodyId b = Dynamic(w, {(c ? 3.0f : -3.0f) + 2.0f * u(rng), 2.0f * u(rng)}, 1.0f, 1.0f);
                Circle(w, b, 0.2f);
                Circle(w, b, 0.25f, true, static_cast<uint8_t>(1 + c));
                bodies.push_back(b);
                side.push_back(c);
            }
        }
    }
    void Step(int step) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            PlaneVec centre{side[i] ? 3.0f - 0.02f * step : -3.0f + 0.02f * step, 0.0f};
            centre.x = side[i] ? std::max(centre.x, 0.5f) : std::min(centre.x, -0.5f);
            w.AddForce(bodies[i], (centre - w.GetPosition(bodies[i])) * 20.0f);
        }
        w.Step(kDt);
    }
};

TEST(PhysicsWorld, SameInputsGiveIdenticalResults) {
    Crowds a(3);
    Crowds b(3);
    size_t hits = 0;
    for (int step = 0; step < 200; ++step) {
        a.Step(step);
        b.Step(step);
        ASSERT_EQ(Triggers(a.w), Triggers(b.w)) << "step " << step;
        hits += a.w.triggerEvents().size();
    }
    for (size_t i = 0; i < a.bodies.size(); ++i) {
        ASSERT_EQ(a.w.GetPosition(a.bodies[i]), b.w.GetPosition(b.bodies[i]));
        ASSERT_EQ(a.w.GetVelocity(a.bodies[i]), b.w.GetVelocity(b.bodies[i]));
    }
    EXPECT_GT(hits, 0u);  // the crowds did meet
}

TEST(PhysicsWorld, SteadyStepsAllocateNothing) {
    Crowds c(5);
    for (int step = 0; step < 300; ++step) c.Step(step);  // buffers reach their size
    Testing::StartCountingAllocations();
    for (int step = 300; step < 320; ++step) c.Step(step);
    EXPECT_EQ(Testing::StopCountingAllocations(), 0);
}

}  // namespace
}  // namespace Eng::Physics
