// Simple particles for splashes and bursts: emitted from the object's position, moved by a
// start velocity and gravity, faded out over their lifetime, drawn as round dots.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <random>
#include <vector>

namespace Eng {

enum class ParticleStopAction { None, Disable, Destroy };

struct ParticleBurst {
    float time = 0.0f;  // seconds after Play
    int count = 10;
};

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    Color color;
};

// Settings are read when particles are emitted, so changing them affects later particles
// only. Simulated in Update on the scaled clock, in world space (moving the object does not
// drag particles already emitted).
//
// Stopped: when a non-looping system has passed its duration, or after Stop(), no more
// particles are emitted; once the last particle died the stop action runs (Destroy destroys
// the whole object at the end of the frame).
class ParticleSystem : public Component {
public:
    struct Settings {
        float duration = 1.0f;
        bool looping = false;
        bool playOnAwake = true;
        float startLifetimeMin = 0.6f, startLifetimeMax = 1.0f;
        float startSpeedMin = 2.0f, startSpeedMax = 4.0f;
        float startSizeMin = 0.08f, startSizeMax = 0.16f;
        Color startColor = Color::White();
        // Start velocities point into a cone around `direction` (world space) with this half
        // angle; 180 sends them everywhere.
        Vec3 direction{0.0f, 1.0f, 0.0f};
        float spreadAngle = 45.0f;
        float gravityModifier = 1.0f;  // times 9.81 downwards
        bool fadeOut = true;           // alpha falls to 0 over the lifetime
        bool shrink = false;           // size falls to 0 over the lifetime
        float emissionRate = 0.0f;     // particles per second while playing
        std::vector<ParticleBurst> bursts{{0.0f, 20}};
        int maxParticles = 500;
        ParticleStopAction stopAction = ParticleStopAction::None;
    };

    ParticleSystem() = default;
    explicit ParticleSystem(Settings settings) : settings_(std::move(settings)) {}

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seed of the system's own random sequence (the global one is left alone, so that adding
    // a splash never changes the game's own random choices).
    void SetSeed(std::uint32_t seed) { random_.seed(seed); }

    // Advances the simulation; Update calls it with the frame's delta.
    void Simulate(float deltaSeconds);

    // Every active and enabled particle system. The pointers are valid until the scene tree
    // changes; do not keep them.
    static const std::vector<ParticleSystem*>& live();

    void Awake() override;
    ~ParticleSystem() override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float RandomRange(float min, float max);
    Vec3 RandomDirection();
    void RunStopAction();

    Settings settings_;
    std::vector<Particle> particles_;
    std::mt19937 random_{12345u};
    bool playing_ = false;
    bool stopActionDone_ = true;  // armed by Play and Emit
    float playTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::size_t nextBurst_ = 0;
    LiveList<ParticleSystem> liveEntry_;
};

}  // namespace Eng
