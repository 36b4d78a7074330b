// Pulse, flash and pop of a panel.
#include "engine/render/PanelPulse.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Eng {

namespace {
// Animates an object's scale and its panels' glow and flash from two clocks, one for breathing and
// one for the latest hit. Awake collects the panels, Update advances the clocks and combines both
// effects, and Apply writes the result out. FlashAndPop only sets the hit's state, which the next
// Update picks up.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The pop's spring: a quick swing out, one small swing back, settled by about 0.5 s.
constexpr float kPopDamping = 8.0f;
constexpr float kPopFrequency = 18.0f;  // radians per second
constexpr float kPopDuration = 0.6f;
}  // namespace

void PanelPulse::Awake() {
    // Panels are collected once, here; one added below the object later is not driven.
    for (GlowPanel* panel : gameObject().GetComponentsInChildren<GlowPanel>(true)) panels_.emplace_back(panel);
    // Neighbouring slots would breathe in step otherwise.
    pulseTime_ = std::fmod(static_cast<float>(gameObject().instanceId() % 97) * 0.37f, pulsePeriod);
}

void PanelPulse::SetPulsing(bool value) { pulsing_ = value; }

void PanelPulse::FlashAndPop() {
    hitTime_ = 0.0f;
    // The hold is used up by this hit, so the one after it starts at once unless HoldNextHit is
    // called again.
    hitDelay_ = hold_;
    hold_ = 0.0f;
}

void PanelPulse::Update() {
    const float dt = static_cast<float>(Time::deltaTime());
    float factor = 1.0f, glow = 0.0f, flash = 0.0f;
    if (pulsing_) {
        pulseTime_ = std::fmod(pulseTime_ + dt, std::max(pulsePeriod, 1e-3f));
        // Runs from 0 through 1 at half a period and back to 0, so the scale never dips below
        // rest.
        const float breath = 0.5f - 0.5f * std::cos(kTwoPi * pulseTime_ / std::max(pulsePeriod, 1e-3f));
        factor += pulseScale * breath;
        glow = pulseGlow * breath;
    }
    // While the delay lasts hitTime_ stays at 0, so neither flash nor pop shows.
    if (hitTime_ >= 0.0f && hitDelay_ > 0.0f) {
        hitDelay_ -= dt;
    } else if (hitTime_ >= 0.0f) {
        hitTime_ += dt;
        if (hitTime_ >= std::max(kPopDuration, flashTime)) {
            hitTime_ = -1.0f;
        } else {
            // The sine is 0 at the start, so the pop begins without a jump. With popAmount 0.35 it
            // peaks near 0.06 s at a factor of about 1.19.
            factor += popAmount * std::exp(-kPopDamping * hitTime_) * std::sin(kPopFrequency * hitTime_);
            if (flashTime > 0.0f && hitTime_ < flashTime) {
                const float left = 1.0f - hitTime_ / flashTime;
                flash = left * left;
            }
            glow = std::max(glow, flash);
        }
    }
    Apply(factor, glow, flash);
}

// Resets only what is shown; the pulse and hit clocks keep their values.
void PanelPulse::OnDisable() { Apply(1.0f, 0.0f, 0.0f); }

void PanelPulse::Apply(float factor, float glow, float flash) {
    if (factor != applied_) {
        Transform& t = transform();
        // Dividing by the last factor recovers the object's own scale: 2.08 under a factor of 1.04
        // is 2 again before the new factor goes on.
        t.SetLocalScale(t.localScale() / applied_ * factor);
        applied_ = factor;
    }
    for (const Ref<GlowPanel>& ref : panels_) {
        if (GlowPanel* panel = ref.Get()) {
            panel->SetGlow(glow);
            panel->SetFlash(flash);
        }
    }
}

}  // namespace Eng
