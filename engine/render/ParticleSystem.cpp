// Particle emission, simulation and the stop action.
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <numbers>

namespace Eng {

namespace {
// Emits particles from timed bursts and a steady rate, moves them under gravity and runs a stop
// action when all is over. Play resets the clock and burst cursor, and Update feeds frame time to
// Simulate, which ages the particles, emits new ones and then checks for the end. Emit can also be
// called directly, and it re-arms the stop action just as Play does.
constexpr float kGravity = 9.81f;
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::live() { return LiveList<ParticleSystem>::All(); }

void ParticleSystem::Awake() {
    // Distinct systems get distinct sequences, the same ones on every run.
    random_.seed(static_cast<std::uint32_t>(instanceId() * 2654435761u));
    if (settings_.playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    liveEntry_.Join(this);
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::OnDisable() { liveEntry_.Leave(); }


void ParticleSystem::Play() {
    playing_ = true;
    stopActionDone_ = false;
    playTime_ = 0.0f;
    emitCarry_ = 0.0f;
    nextBurst_ = 0;
    // Simulate walks the bursts with a single cursor and stops at the first one not yet due, so
    // they must be in time order.
    std::sort(settings_.bursts.begin(), settings_.bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

// The stop action does not run here; the next Simulate that finds no particles left runs it.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

float ParticleSystem::RandomRange(float min, float max) {
    // Equal or reversed limits give `min`, so the distribution never sees an invalid range.
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(random_);
}

Vec3 ParticleSystem::RandomDirection() {
    Vec3 axis = glm::length(settings_.direction) > 1e-6f ? glm::normalize(settings_.direction) : Vec3(0, 1, 0);
    const float spread = glm::radians(std::clamp(settings_.spreadAngle, 0.0f, 180.0f));
    // Uniform over the spherical cap of half angle `spread` around +Z, then turned onto axis.
    const float cosMin = std::cos(spread);
    // Equal steps of height on a sphere cover equal areas, so a uniform z spreads directions
    // evenly over the cap. At 180 degrees cosMin is -1 and the whole sphere is covered.
    const float z = RandomRange(cosMin, 1.0f);
    const float phi = RandomRange(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const Vec3 local(r * std::cos(phi), r * std::sin(phi), z);
    const Quat turn = glm::rotation(Vec3(0, 0, 1), axis);
    return turn * local;
}

void ParticleSystem::Emit(int count) {
    if (count > 0) stopActionDone_ = false;
    // A system without an object emits from the world origin.
    const Vec3 origin = attached() ? transform().position() : Vec3(0.0f);
    for (int i = 0; i < count; ++i) {
        // At the cap the remainder of the request is dropped, not saved for later.
        if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
        Particle p;
        p.position = origin;
        p.velocity = RandomDirection() * RandomRange(settings_.startSpeedMin, settings_.startSpeedMax);
        p.lifetime = std::max(1e-3f, RandomRange(settings_.startLifetimeMin, settings_.startLifetimeMax));
        p.size = RandomRange(settings_.startSizeMin, settings_.startSizeMax);
        p.color = settings_.startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // Age and move the live ones first, so that particles emitted now start at the origin.
    const Vec3 gravity(0.0f, -kGravity * settings_.gravityModifier, 0.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the move already includes this step's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (playing_) {
        playTime_ += dt;
        // A non-looping system skips bursts timed after its duration, even when one long step
        // passes both: with duration 1, a step from 0.9 to 1.3 does not fire a burst set at 1.2.
        while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= playTime_ &&
               (settings_.looping || settings_.bursts[nextBurst_].time <= settings_.duration)) {
            Emit(settings_.bursts[nextBurst_].count);
            ++nextBurst_;
        }
        if (settings_.emissionRate > 0.0f) {
            emitCarry_ += settings_.emissionRate * dt;
            const int n = static_cast<int>(emitCarry_);
            // The fraction is kept for later steps. At 10 per second and 0.016 s steps the carry
            // grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (playTime_ >= settings_.duration) {
            if (settings_.looping) {
                // Keeps the overshoot so loops do not drift: 1.02 with duration 1 becomes 0.02,
                // and bursts due by then fire in this same step.
                playTime_ -= settings_.duration;
                nextBurst_ = 0;
                while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= playTime_) {
                    Emit(settings_.bursts[nextBurst_].count);
                    ++nextBurst_;
                }
            } else {
                playing_ = false;
            }
        }
    }
    // Checked after emission, so particles born in the final step still live out their time first.
    if (!playing_ && particles_.empty() && !stopActionDone_) RunStopAction();
}

void ParticleSystem::RunStopAction() {
    // Set first, so the action runs once until Play or Emit arms it again.
    stopActionDone_ = true;
    if (!attached()) return;
    switch (settings_.stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            Destroy(gameObject());
            break;
    }
}

void ParticleSystem::Update() { Simulate(static_cast<float>(Time::deltaTime())); }

}  // namespace Eng
