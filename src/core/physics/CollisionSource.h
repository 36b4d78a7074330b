// Forwards the collision calls of its object to listeners, so that others can react to contacts.
#pragma once

#include "engine/core/Component.h"
#include "src/core/physics/ListenerSlot.h"
#include "engine/physics/Collision.h"

namespace Vorn::Core {

// Put it on the object of a solid collider (or of its rigid body). When a collision begins,
// continues or ends, the matching slot calls its listeners with the collision, in the order
// they were added; an empty slot does nothing. A listener added or removed while a slot calls
// takes effect from its next call. The collision record is valid during the call only.
//
// NOTE: the collider must report contacts (Eng::Collider::contactEvents(), on by default).
class CollisionSource : public Eng::Component {
public:
    using Slot = ListenerSlot<Eng::Collision&>;

    Slot& OnEnter() { return onEnter_; }
    Slot& OnStay() { return onStay_; }
    Slot& OnExit() { return onExit_; }

    void OnCollisionEnter(Eng::Collision& collision) override;
    void OnCollisionStay(Eng::Collision& collision) override;
    void OnCollisionExit(Eng::Collision& collision) override;

private:
    Slot onEnter_;
    Slot onStay_;
    Slot onExit_;
};

}  // namespace Vorn::Core
