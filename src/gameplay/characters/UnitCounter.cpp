// Showing a crowd's count.
#include "src/gameplay/characters/UnitCounter.h"

#include <string>

#include "src/gameplay/characters/CharacterView.h"

namespace Halvren::Mobrush::Characters {

// Keeps a text label in step with one crowd's count and turned to the camera. Start subscribes to
// the count store and shows the current value; later changes arrive through OnAmountChanged, which
// drops those of the other crowd. OnDestroy removes the listener. The cameras controller is
// optional, the count store is not.
void UnitCounter::Inject(Eng::Injector& injector) {
    counts_ = injector.Resolve<IUnitCountProvider>();
    cameras_ = injector.TryResolve<Cameras::GameCamerasController>();
}

void UnitCounter::Start() {
    listener_ = counts_->OnAmountChanged().Add(
        [self = Eng::Ref<UnitCounter>(this)](const CharacterPtr& character, std::int32_t amount) {
            if (auto* label = self.Get()) label->OnAmountChanged(character, amount);
        });
    Show();
}

void UnitCounter::OnDestroy() {
    if (listener_ && counts_) counts_->OnAmountChanged().Remove(listener_);
    listener_ = 0;
}

void UnitCounter::OnAmountChanged(const CharacterPtr& character, std::int32_t) {
    const auto* view = characterView.Get();
    // Crowds are matched by type, not by pointer, so another Character object of the same type
    // also refreshes the label.
    if (!view || !view->character() || !character || character->Type() != view->character()->Type()) return;
    Show();
}

void UnitCounter::Show() {
    auto* label = counter.Get();
    const auto* view = characterView.Get();
    if (!label || !view || !view->character()) return;
    // Reads the total from the store instead of adding up changes, so the label cannot drift from
    // it. The store throws if no level has been ready yet.
    label->SetText(std::to_string(counts_->GetByType(view->character()->Type())));
}

void UnitCounter::LateUpdate() {
    auto* label = counter.Get();
    if (!label) return;
    auto* controller = cameras_.Get();
    Eng::Camera* camera = controller ? controller->MainCamera() : Eng::Camera::main();
    if (!camera) return;
    // Facing the camera is taking its rotation: the label's plane is then the screen's.
    label->transform().SetRotation(camera->transform().rotation());
}

}  // namespace Halvren::Mobrush::Characters
