// The motion a whole crowd of units shares on screen: swelling, squeezing and cheering.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Eng {

// Put it on the object the units hang under (a crowd's root): every UnitRenderer below it
// draws itself moved with its crowd. Nothing of it touches a unit's transform or physics: it
// exists only in the drawn picture, like the gait.
//   Burst(strength)  the crowd swells outward from this object's position (strength > 0, a
//                    crowd that gained units) or squeezes in (strength < 0, one that lost
//                    some), then springs back to its true shape in about half a second;
//                    `strength` is the first swing's share of each unit's distance from the
//                    centre (0.3 pushes a unit 2 from the centre out to about 2.6).
//   Cheer(seconds)   every unit hops in place, each on its own beat, for that long.
// A new Burst restarts the spring; a Cheer's time replaces what is left of the last one.
// Runs on game time: a paused game freezes it.
class UnitCrowd : public Component {
public:
    float cheerHeight = 0.32f;   // a hop's top, in world units
    float cheerPeriod = 0.42f;   // seconds from one landing to the next

    void Burst(float strength);
    void Cheer(float seconds);

    // The factor on every unit's distance from the centre now (1 at rest).
    float spread() const { return spread_; }
    // 0..1: how much of the cheering hop shows now (it eases out at the end).
    float cheer() const { return cheer_; }
    bool cheering() const { return cheerLeft_ > 0.0f; }

    // Where the crowd stands, as of this frame's late update (what the units spread from).
    const Vec3& centre() const { return centre_; }

    void Update() override;
    void LateUpdate() override;

private:
    Vec3 centre_{0.0f};
    float burstStrength_ = 0.0f;
    float burstTime_ = -1.0f;  // seconds since the last Burst; < 0: none running
    float cheerLeft_ = 0.0f;
    float cheerTime_ = 0.0f;  // seconds the current cheer has run
    float spread_ = 1.0f;
    float cheer_ = 0.0f;
};

}  // namespace Eng
