// Base class of every behaviour attached to a GameObject, with the engine's lifecycle calls.
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace Eng {

class Collider;   // defined by the physics module
struct Collision; // defined by the physics module
class GameObject;
class Transform;
class Engine;

// Lifecycle, in the order the engine calls it:
//   Awake      once, when the object is first active in the hierarchy (even if disabled)
//   OnEnable   each time it becomes active and enabled
//   Start      once, before the first Update
//   FixedUpdate / Update / LateUpdate   every fixed step / frame while active and enabled
//   OnDisable  each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy  once, when it is destroyed, if Awake ran
// Trigger and collision calls come after the physics step, never from inside it.
// A member coroutine returning a Task belongs to its component and ends with it (the rule is
// written with Task, engine/async/Task.h); one that starts none pays one null pointer for it.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    // False only while a component is being constructed, before it joins its object.
    bool attached() const { return gameObject_ != nullptr; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // NOTE: the base versions tell the engine that the type has no per-frame work, and the
    // engine stops calling them for this component. An override that calls the base version
    // therefore stops its own calls; do not call Component::Update() from an override.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}

    bool started() const { return started_; }
    bool awoken() const { return awoken_; }

private:
    friend class GameObject;
    friend class Engine;
    friend void DestroyImmediate(GameObject& object);
    friend void DestroyImmediate(Component& component);

    // Brings OnEnable/OnDisable in line with the current state; Awake on first activation.
    void SyncLive();
    // Runs one lifecycle call, logging what it throws.
    void Call(void (Component::*callback)());
    // Sets one of the no-work flags below and tells the engine its loops need compacting.
    void MarkIdle(bool& flag);

    GameObject* gameObject_ = nullptr;  // the owner; it outlives its components
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool started_ = false;
    bool destroyed_ = false;
    bool registered_ = false;
    int slots_[3] = {-1, -1, -1};  // places in the engine's Update, FixedUpdate, LateUpdate loops
    // Set by the base Update/FixedUpdate/LateUpdate: the engine drops the component from
    // that loop at the end of the frame.
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
    bool noLateUpdate_ = false;
};

}  // namespace Eng
