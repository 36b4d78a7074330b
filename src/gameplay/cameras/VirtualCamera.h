// One virtual camera of the game scene, by role: switched on and off, aimed, shaken.
#pragma once

#include "engine/async/FrameRoutine.h"
#include "engine/camera/RigCamera.h"
#include "engine/camera/RigNoise.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "src/gameplay/cameras/CameraShake.h"
#include "src/gameplay/cameras/CameraType.h"

namespace Halvren::Mobrush::Cameras {

// Lives on an object above its rig camera (`cm`), so that it keeps running while the rig
// camera's object is switched off. The rig camera may carry a RigNoise for shakes.
class VirtualCamera : public Eng::Component {
public:
    // Set in the scene.
    CameraType type = CameraType::None;
    Eng::Ref<Eng::RigCamera> cm;

    Eng::RigCamera* Camera() const { return cm.Get(); }
    CameraType Type() const { return type; }
    // Whether the rig camera's object is on.
    bool IsActive() const;
    bool IsShaking() const { return isShaking_; }

    // Only a change reaches SetActiveInternal.
    void SetActive(bool isActive);
    // Switches the rig camera's object; a running shake stops and its gains drop to 0.
    virtual void SetActiveInternal(bool isActive);

    // Both the look-at and the follow target become `target` (none with ResetLook).
    void LookAt(Eng::Transform* target);
    void ResetLook() { LookAt(nullptr); }

    // Starts `shake` on the rig camera's noise (stopping one under way). Without a noise
    // component nothing shakes; without a shake (or its noise) the gains drop to 0.
    virtual void SetShake(const CameraShake* shake);
    // The shake's course: rise, fall, hold; IsShaking until its end.
    Eng::FrameRoutine SetNoise(Eng::Ref<Eng::RigNoise> noise, CameraShake shake);

    void OnDestroy() override;

private:
    void StopNoise();

    bool isShaking_ = false;
    Eng::RoutineHandle noiseRoutine_;
};

}  // namespace Halvren::Mobrush::Cameras
