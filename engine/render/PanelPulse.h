// The attention a panel asks for: a pulse while it waits, a flash and a pop when hit.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/GlowPanel.h"

namespace Eng {

// On the object that holds a panel and its label (a gate's slot): it scales that object, so
// everything under it pulses and pops together, and drives the glow and flash of every
// GlowPanel at or below it.
//   SetPulsing(true)   a gentle breathing (scale and glow) until it is set false; on by default:
//                      a gate slot pulses until a choice is written into it.
//   FlashAndPop()      a white flash that fades in `flashTime` and a springy scale pop of
//                      `popAmount`: call it when a choice lands on the slot and when a crowd runs
//                      through it. A second call restarts both.
//   HoldNextHit(s)     the next FlashAndPop waits s seconds before it shows: something on its
//                      way to the slot (a choice flying from its button) lands then.
// The scale it applies is a factor on top of whatever scale the object has, so a tween on the
// same object's scale still works; when it stops pulsing and the pop is over the object is
// back at its own scale. Runs on game time (a paused game freezes it).
class PanelPulse : public Component {
public:
    float pulseScale = 0.04f;  // the breathing's extra scale at its peak
    float pulseGlow = 0.45f;   // the glow at its peak
    float pulsePeriod = 1.4f;  // seconds of one breath
    float popAmount = 0.35f;   // the pop's strength; its first swing is about half of it
    float flashTime = 0.35f;

    bool pulsing() const { return pulsing_; }
    void SetPulsing(bool value);
    void FlashAndPop();
    void HoldNextHit(float seconds) { hold_ = seconds > 0.0f ? seconds : 0.0f; }
    // 0 at rest; the factor it applies to the object's scale now, minus one.
    float currentScaleOffset() const { return applied_ - 1.0f; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Apply(float factor, float glow, float flash);

    bool pulsing_ = true;
    float pulseTime_ = 0.0f;
    float hitTime_ = -1.0f;  // seconds since the last FlashAndPop's start; < 0: none running
    float hitDelay_ = 0.0f;  // seconds the running hit still waits
    float hold_ = 0.0f;      // the delay the next FlashAndPop takes
    float applied_ = 1.0f;
    std::vector<Ref<GlowPanel>> panels_;
};

}  // namespace Eng
