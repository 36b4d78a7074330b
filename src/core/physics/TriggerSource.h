// Forwards the trigger calls of its object to listeners, so that others can react to a trigger.
#pragma once

#include "engine/core/Component.h"
#include "src/core/physics/ListenerSlot.h"
#include "engine/physics/Collider.h"

namespace Vorn::Core {

// Put it on the object of a trigger collider (or of its rigid body). When another collider
// enters, stays in or leaves, the matching slot calls its listeners with that other collider,
// in the order they were added; an empty slot does nothing. A listener added or removed while
// a slot calls takes effect from its next call. The collider passed is valid during the call
// only; keep an Eng::Ref if you need it later.
class TriggerSource : public Eng::Component {
public:
    using Slot = ListenerSlot<Eng::Collider&>;

    Slot& OnEnter() { return onEnter_; }
    Slot& OnStay() { return onStay_; }
    Slot& OnExit() { return onExit_; }

    void OnTriggerEnter(Eng::Collider& other) override;
    void OnTriggerStay(Eng::Collider& other) override;
    void OnTriggerExit(Eng::Collider& other) override;

private:
    Slot onEnter_;
    Slot onStay_;
    Slot onExit_;
};

}  // namespace Vorn::Core
