// Turns the "Gameplay" actions into the game's tap, pointer and drag events.
#include "src/input/InputProvider.h"

#include "engine/input/InputSystem.h"

namespace Halvren::Input {

using Eng::Input::CallbackContext;

void InputProvider::Initialize() {
    input_.reset();  // an earlier set of actions falls silent first
    input_ = std::make_unique<InputActions>();
    isHolding_ = false;
    drag_.reset();

    // The order of these subscriptions is the order the game sees the events in.
    input_->Tap().performed().Add([this](const CallbackContext&) { onTap_(PointerPosition()); });
    input_->Hold().performed().Add([this](const CallbackContext&) { onPointerDown_(PointerPosition()); });
    input_->Hold().canceled().Add([this](const CallbackContext&) { onPointerUp_(PointerPosition()); });
    input_->PointerMove().performed().Add(
        [this](const CallbackContext& context) { onPointerMove_(context.ReadValue<Eng::Vec2>()); });
    input_->Hold().performed().Add([this](const CallbackContext&) { StartDrag(PointerPosition()); });
    input_->Hold().canceled().Add([this](const CallbackContext&) { EndDrag(PointerPosition()); });
    input_->PointerMove().performed().Add(
        [this](const CallbackContext& context) { StepDrag(context.ReadValue<Eng::Vec2>()); });

    input_->Enable();
}

Eng::Vec2 InputProvider::PointerPosition() const {
    return Eng::Input::Devices().pointer().position();
}

void InputProvider::Enable() {
    if (input_) input_->Enable();
}

void InputProvider::Disable() {
    if (input_) input_->Disable();
}

void InputProvider::StartDrag(Eng::Vec2 position) {
    // Listeners get a copy: one of them may end the drag (by disabling input) meanwhile, and
    // then there is nothing left to hold.
    const DragInfo start = DragInfo::CreateInitialDrag(position);
    drag_ = start;
    onDragStart_(start);
    isHolding_ = drag_.has_value();
}

void InputProvider::StepDrag(Eng::Vec2 position) {
    if (!isHolding_ || !drag_) return;
    const DragInfo step = DragInfo::UpdateDrag(*drag_, position);
    drag_ = step;
    onDrag_(step);
}

void InputProvider::EndDrag(Eng::Vec2 position) {
    isHolding_ = false;
    // The final step goes to the drag-end listeners only; it is neither stored nor a drag step.
    if (drag_ && !onDragEnd_.empty()) onDragEnd_(DragInfo::UpdateDrag(*drag_, position));
    drag_.reset();
}

}  // namespace Halvren::Input
