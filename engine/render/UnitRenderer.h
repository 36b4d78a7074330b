// The body of a crowd unit: a squashed capsule with eyes that runs, bobs and leans.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/UnitCrowd.h"

namespace Eng {

// Put it on the unit's object, set its colour, and move the object: the body does the rest.
// Its mesh (Primitives::UnitBody() unless set) stands on the object's position, feet at the
// origin, and has two eyes painted on its +z side, so a unit shows where it runs. Every unit
// sharing a mesh is drawn in one instanced call with a 3 x 4 matrix and a colour per unit; the
// gait below is folded into that matrix each frame, so drawing costs no more than a plain mesh.
//
// The gait, per unit (the per-instance parameters):
//   runPhase  cycles of the run (two steps a cycle): each step hops the body up by bobHeight
//             and squashes it as it lands, and the body waddles a little from side to side;
//   bob       0..1, how much of that gait shows (0 standing, 1 running);
//   lean      radians, positive leans to the right (into a right turn), at most maxLean;
//   heading   radians of yaw the body faces, 0 along +z, positive turning right (towards +x).
// A standing unit still breathes (a slow squash with its own phase), so a crowd never freezes.
//
// How it is driven. By default (autoAnimate) the unit drives itself from its object's motion,
// read once per frame after every Update (LateUpdate): the distance moved on the ground
// advances runPhase by distance / strideLength; bob eases towards 1 while it moves at
// runSpeed or more and towards 0 as it stops; heading turns towards the direction of motion
// (the object's own rotation is not used), and lean follows the rate of that turn. A jump of
// more than teleportDistance in one frame (a spawn, a placement) moves it without a step.
// A gameplay view that wants its own say calls SetAutoAnimate(false) and sets the four
// parameters itself every frame (SetRunPhase, SetBob, SetLean, SetHeading).
//
// A UnitCrowd on an object above the unit (its crowd's root, found once each time the unit is
// enabled, at its first late update) moves the drawn body and its shadow with the crowd's
// swell, squeeze and cheer. `popIn` (0 by default: none) makes a new unit grow into sight over
// that many seconds from its enabling, overshooting a little, as if it sprang up.
//
// `castShadow` (on by default) gives the unit a BlobShadow-like soft shadow without a
// component of its own, drawn with all the others in one call.
class UnitRenderer : public Component {
public:
    UnitRenderer() = default;
    explicit UnitRenderer(Color color) : color_(color) {}
    ~UnitRenderer() override;

    // The shared unit body unless another mesh is set.
    const MeshPtr& mesh() const;
    void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
    Color color() const { return color_; }
    void SetColor(const Color& value) { color_ = value; }
    // Uniform scale of the body (the object's own scale is ignored, as its rotation is).
    float size() const { return size_; }
    void SetSize(float value) { size_ = value; }
    bool castShadow() const { return castShadow_; }
    void SetCastShadow(bool value) { castShadow_ = value; }

    bool autoAnimate() const { return autoAnimate_; }
    void SetAutoAnimate(bool value) { autoAnimate_ = value; }
    float runPhase() const { return runPhase_; }
    void SetRunPhase(float cycles) { runPhase_ = cycles; }
    float bob() const { return bob_; }
    void SetBob(float value);
    float lean() const { return lean_; }
    void SetLean(float radians);
    float heading() const { return heading_; }
    void SetHeading(float radians) { heading_ = radians; }

    // Tuning of the self-driven gait.
    float strideLength = 0.55f;      // ground distance of one run cycle
    float bobHeight = 0.07f;         // hop of a step at full bob
    float runSpeed = 1.2f;           // speed (units/s) at which bob reaches 1
    float maxLean = 0.35f;           // radians
    float leanPerTurnRate = 0.06f;   // lean (radians) per radian/s of turning
    float turnResponsiveness = 10.0f;  // 1/s: how fast the heading follows the motion
    float teleportDistance = 2.0f;
    float popIn = 0.0f;              // seconds; 0: a new unit is at full size at once

    // The unit's drawing record this frame: its matrix with the gait applied, and its colour.
    UnitInstance Instance() const;
    // Its shadow this frame (at ground height 0).
    BlobShadowInstance Shadow() const;
    // Instance() into `instance` and Shadow() into `shadow` (either may be null), from one
    // reading of the unit's drawn position: a frame of thousands of units asks for both.
    void Describe(UnitInstance* instance, BlobShadowInstance* shadow) const;

    // Every active and enabled unit, in no particular order; valid until the next enabling,
    // disabling or destruction of one.
    static const std::vector<UnitRenderer*>& live();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // The object's position moved with its crowd's swell; `cheerHop` gets the crowd's hop.
    Vec3 DrawnPosition(float* cheerHop) const;
    // 0..1 (a little more while it overshoots): how far the pop-in has grown the body.
    float Growth() const;
    // The drawing record at drawn position `p` with the crowd's hop and the pop-in's growth.
    UnitInstance BodyInstance(const Vec3& p, float cheerHop, float growth) const;

    LiveList<UnitRenderer> liveEntry_;
    MeshPtr mesh_;
    Color color_ = Color::White();
    float size_ = 1.0f;
    bool castShadow_ = true;
    bool autoAnimate_ = true;
    float runPhase_ = 0.0f;
    float bob_ = 0.0f;
    float lean_ = 0.0f;
    float heading_ = 0.0f;
    float breathPhase_ = 0.0f;  // per unit, so a crowd does not breathe (or cheer) in step
    double enabledAt_ = 0.0;    // game time of the last enabling, for the pop-in
    Ref<UnitCrowd> crowd_;
    bool crowdLooked_ = false;  // crowd_ was looked up since the last enabling
    Vec3 lastPosition_{0.0f};
    bool tracking_ = false;  // lastPosition_ holds a position of this unit
};

}  // namespace Eng
