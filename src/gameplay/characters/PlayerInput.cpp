// Drags to the player's crowd.
#include "src/gameplay/characters/PlayerInput.h"

#include "src/gameplay/characters/CharacterMovement.h"
#include "src/gameplay/characters/CharacterView.h"

namespace Halvren::Mobrush::Characters {

// Forwards drag input to the movement of the crowd that characterView refers to. Injection must
// come before Start, which subscribes to the resolved provider and keeps the two listener ids that
// OnDestroy needs to unsubscribe. Both listeners hold a Ref and check it on each call.
void PlayerInput::Inject(Eng::Injector& injector) { input_ = injector.Resolve<Input::IInputProvider>(); }

void PlayerInput::Start() {
    const Eng::Ref<PlayerInput> self(this);
    dragListener_ = input_->OnDrag().Add([self](const Input::DragInfo& drag) {
        if (auto* input = self.Get()) input->Move({drag.Delta().x, drag.Delta().y, 0.0f});
    });
    dragEndListener_ = input_->OnDragEnd().Add([self](const Input::DragInfo&) {
        // The zero replaces the last delta, which the movement would otherwise keep after the drag
        // ends.
        if (auto* input = self.Get()) input->Move(Eng::Vec3(0.0f));
    });
}

void PlayerInput::OnDestroy() {
    if (!input_) return;
    if (dragListener_) input_->OnDrag().Remove(dragListener_);
    if (dragEndListener_) input_->OnDragEnd().Remove(dragEndListener_);
    dragListener_ = dragEndListener_ = 0;
}

void PlayerInput::Move(const Eng::Vec3& delta) {
    if (auto* view = characterView.Get())
        if (auto* movement = view->characterMovement.Get()) movement->Move(delta);
}

}  // namespace Halvren::Mobrush::Characters
