// Particles: bursts, lifetimes, gravity, the cap, looping and the stop actions.
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

// Steps particle systems by hand with Simulate, or frame by frame through the harness, and checks
// counts, positions and velocities. A test fills in a Settings value, hands it to Make and reads
// the system back through particles() or particleCount(). Tests that use Simulate begin with a
// zero step, which releases the bursts due at time 0 before anything ages. The stop action tests
// run whole frames instead and watch the object itself through a Ref.
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem& Make(ParticleSystem::Settings s) {
        GameObject& go = GameObject::Create("Splash");
        go.transform().SetPosition({1, 2, 3});
        return go.AddComponent<ParticleSystem>(std::move(s));
    }
    Testing::EngineHarness harness;
};

TEST_F(ParticleSystemTest, BurstEmitsAtTheObjectAndParticlesDieOfAge) {
    ParticleSystem::Settings s;
    s.bursts = {{0.0f, 15}};
    s.startLifetimeMin = s.startLifetimeMax = 0.5f;
    ParticleSystem& ps = Make(s);
    ps.Simulate(0.0f);
    ASSERT_EQ(ps.particleCount(), 15u);
    for (const Particle& p : ps.particles()) EXPECT_EQ(p.position, Vec3(1, 2, 3));
    // Age 0.4 is still under the 0.5 lifetime; the next step brings it to 0.6 and past it.
    ps.Simulate(0.4f);
    EXPECT_EQ(ps.particleCount(), 15u);
    ps.Simulate(0.2f);
    EXPECT_EQ(ps.particleCount(), 0u);
}

TEST_F(ParticleSystemTest, GravityPullsDownAndSpreadBoundsTheDirection) {
    ParticleSystem::Settings s;
    s.bursts = {{0.0f, 50}};
    s.spreadAngle = 30.0f;
    s.gravityModifier = 0.0f;
    ParticleSystem& ps = Make(s);
    ps.Simulate(0.0f);
    for (const Particle& p : ps.particles()) {
        // The dot product of two unit vectors is the cosine of their angle, so within 30 degrees
        // of up means at least cos 30, about 0.866.
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), Vec3(0, 1, 0)), std::cos(glm::radians(30.0f)) - 1e-4f);
    }
    // Changed on the running system, so particles already in flight must feel it: 9.81 * 0.1 s
    // takes 0.981 off the upward speed.
    ps.settings().gravityModifier = 1.0f;
    const float before = ps.particles()[0].velocity.y;
    ps.Simulate(0.1f);
    EXPECT_NEAR(ps.particles()[0].velocity.y, before - 0.981f, 1e-3f);
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanTheCap) {
    ParticleSystem::Settings s;
    s.bursts = {{0.0f, 100}};
    s.maxParticles = 30;
    ParticleSystem& ps = Make(s);
    ps.Simulate(0.0f);
    EXPECT_EQ(ps.particleCount(), 30u);
}

TEST_F(ParticleSystemTest, LoopingBurstsAgainEachDuration) {
    ParticleSystem::Settings s;
    s.bursts = {{0.0f, 4}};
    s.looping = true;
    s.duration = 0.5f;
    // Lifetimes outlast the test, so counts only add up: 4 at 0.3 s, then 8 at 0.6 s, past the 0.5
    // s loop.
    s.startLifetimeMin = s.startLifetimeMax = 10.0f;
    ParticleSystem& ps = Make(s);
    ps.Simulate(0.0f);
    ps.Simulate(0.3f);
    EXPECT_EQ(ps.particleCount(), 4u);
    ps.Simulate(0.3f);
    EXPECT_EQ(ps.particleCount(), 8u);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, DestroyStopActionRemovesTheObjectWhenTheLastParticleDies) {
    ParticleSystem::Settings s;
    s.bursts = {{0.0f, 5}};
    s.duration = 0.1f;
    s.startLifetimeMin = s.startLifetimeMax = 0.3f;
    s.stopAction = ParticleStopAction::Destroy;
    // A Ref can still be asked once the object is gone; a plain reference would dangle.
    Ref<GameObject> object = &Make(s).gameObject();
    harness.RunFrames(10);  // 0.17 s: particles still alive
    ASSERT_TRUE(object.IsAlive());
    harness.RunFrames(20);
    EXPECT_FALSE(object.IsAlive());
}

TEST_F(ParticleSystemTest, NothingHappensToASystemThatNeverPlayed) {
    ParticleSystem::Settings s;
    s.playOnAwake = false;
    s.stopAction = ParticleStopAction::Destroy;
    Ref<GameObject> object = &Make(s).gameObject();
    harness.RunFrames(30);
    EXPECT_TRUE(object.IsAlive());
    object->GetComponent<ParticleSystem>()->Play();
    harness.RunFrames(120);
    EXPECT_FALSE(object.IsAlive());
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameSplash) {
    ParticleSystem::Settings s;
    // Nothing plays by itself, so the particles compared come from Emit, after both seeds are set.
    s.playOnAwake = false;
    ParticleSystem& a = Make(s);
    ParticleSystem& b = Make(s);
    a.SetSeed(99);
    b.SetSeed(99);
    a.Emit(10);
    b.Emit(10);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
}

}  // namespace
}  // namespace Eng
