// A virtual joystick computed from the provider's drags.
#include "src/input/Joystick.h"

#include <glm/geometric.hpp>

namespace Halvren::Input {

// Turns the provider's drags into stick events. A drag start sets the centre, each step moves the
// stick, limits its travel and reports the scaled offset, and the drag's end raises OnEnd. The
// stored subscription ids also serve as the mark that it is listening.
Joystick::Joystick(Eng::Injector& injector) : Joystick(injector.Resolve<IInputProvider>()) {}

Joystick::Joystick(std::shared_ptr<IInputProvider> provider) : provider_(std::move(provider)) {}

// The listeners capture this object, so they must go with it; unlike Disable, this raises no
// OnEnd.
Joystick::~Joystick() {
    if (subscriptions_) {
        provider_->OnDragStart().Remove(subscriptions_->start);
        provider_->OnDrag().Remove(subscriptions_->drag);
        provider_->OnDragEnd().Remove(subscriptions_->end);
    }
}

Eng::Vec2 Joystick::Direction() const {
    const Eng::Vec2 offset = position_ - startPosition_;
    const float distance = glm::length(offset);
    // The zero test matters for a negative threshold, which would otherwise let a division by 0
    // through.
    if (distance <= threshold_ || distance == 0.0f) return {0.0f, 0.0f};
    return offset / distance;
}

float Joystick::Distance() const { return glm::length(position_ - startPosition_); }

void Joystick::Initialize() { Enable(); }

void Joystick::Enable() {
    if (subscriptions_) return;
    subscriptions_ = Subscriptions{
        provider_->OnDragStart().Add([this](const DragInfo& drag) { DragStarted(drag); }),
        provider_->OnDrag().Add([this](const DragInfo& drag) { Dragged(drag); }),
        provider_->OnDragEnd().Add([this](const DragInfo&) { EndDrag(); }),
    };
}

void Joystick::Disable() {
    // Comes first because, once unsubscribed, the provider's drag end no longer arrives here.
    if (isDragging_) EndDrag();
    if (!subscriptions_) return;
    provider_->OnDragStart().Remove(subscriptions_->start);
    provider_->OnDrag().Remove(subscriptions_->drag);
    provider_->OnDragEnd().Remove(subscriptions_->end);
    subscriptions_.reset();
}

void Joystick::EndDrag() {
    // Cleared before the listeners run, so one that calls Disable does not end the drag twice.
    isDragging_ = false;
    onEnd_();
}

void Joystick::DragStarted(const DragInfo& drag) {
    isDragging_ = true;
    startPosition_ = drag.StartPosition();
    position_ = drag.StartPosition();
    onStart_();
}

void Joystick::Dragged(const DragInfo& drag) {
    position_ = drag.CurrentPosition();
    const Eng::Vec2 offset = position_ - startPosition_;
    const float length = glm::length(offset);
    // With size 50 and offset (60, 80) the length is 100, so the stick stops at the centre plus
    // (30, 40).
    if (length > size_) position_ = startPosition_ + (length > 0.0f ? offset / length * size_ : offset);
    if (onDrag_.empty()) return;
    // A joystick without a size has no travel: it reports no motion rather than a division by 0.
    const Eng::Vec2 value = size_ > 0.0f ? Direction() * Distance() / size_ : Eng::Vec2{0.0f, 0.0f};
    // With size 100 and offset (30, 40), beyond the threshold, this reports (0.3, 0.4).
    onDrag_(value);
}

}  // namespace Halvren::Input
