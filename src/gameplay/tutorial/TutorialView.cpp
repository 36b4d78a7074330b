// The tutorial's pointer.
#include "src/gameplay/tutorial/TutorialView.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/di/Instantiation.h"

namespace Halvren::Mobrush::Tutorial {

// Leads the player through two taps on one pair of buttons, with a hand pointing at the next one.
// StartTutorial waits a frame, SetUp remembers the pair and listens to both buttons, and each tap
// brings the next step: the positive one leads to SetHintOnNegative, the negative one to
// OnNegativeClicked, which ends the tutorial through DestroyHand. Injection must come first,
// because making the hand needs the container.
void TutorialView::Inject(Eng::Injector& injector) {
    container_ = &injector.container();
    binding_ = injector.container().BindComponent<TutorialView>(*this);
}

void TutorialView::OnDestroy() {
    Unhook();
    // Takes back the binding made in Inject, so the container does not keep a destroyed view on
    // offer.
    binding_.Reset();
}

void TutorialView::Unhook() {
    // A button may have been destroyed with its card by now, so it is looked up before its
    // listener is removed. An id of 0 stands for no listener.
    if (auto* positive = positive_.Get(); positive && positiveListener_) positive->OnChoiceMade().Remove(positiveListener_);
    if (auto* negative = negative_.Get(); negative && negativeListener_) negative->OnChoiceMade().Remove(negativeListener_);
    positiveListener_ = negativeListener_ = 0;
    positive_ = {};
    negative_ = {};
}

void TutorialView::StartTutorial(std::function<void()> onTutorialEnd) {
    Eng::StartRoutine(*this, Begin(Eng::Ref<TutorialView>(this), std::move(onTutorialEnd)));
}

// Both arguments are taken by value, as the coroutine goes on after StartTutorial has returned.
Eng::FrameRoutine TutorialView::Begin(Eng::Ref<TutorialView> self, std::function<void()> onTutorialEnd) {
    // Hosted by the view: never resumed once it is gone.
    co_await Eng::Wait::NextFrame{};
    self->SetUp(std::move(onTutorialEnd));
    self->SetHintOnPositive();
}

void TutorialView::SetUp(std::function<void()> onTutorialEnd) {
    // Without this, a second SetUp would leave listeners behind on the earlier buttons.
    Unhook();
    positive_ = GetPositiveChoice();
    negative_ = GetNegativeChoice();
    const Eng::Ref<TutorialView> self(this);
    if (auto* positive = positive_.Get())
        positiveListener_ = positive->OnChoiceMade().Add([self] {
            if (auto* view = self.Get()) view->SetHintOnNegative();
        });
    if (auto* negative = negative_.Get()) {
        // A tap on the negative button ends the tutorial, so it must stay off until the positive
        // one was tapped.
        negative->Disable();
        negativeListener_ = negative->OnChoiceMade().Add([self] {
            if (auto* view = self.Get()) view->OnNegativeClicked();
        });
    }
    // An empty function is left out, since calling one throws std::bad_function_call.
    if (onTutorialEnd) onTutorialEnd_.Add(std::move(onTutorialEnd));
}

void TutorialView::SetHintOnPositive() {
    auto* positive = Taught(positive_, GetPositiveChoice()).Get();
    if (!positive) return;
    // SetUp leaves the negative button off, so this is the only one of the pair to come on.
    positive->Enable();
    CreateHand(WorldPointOf(*positive));
}

// The positive button is switched off even when there is no negative one; the hand moves only if
// it has a button to point at.
void TutorialView::SetHintOnNegative() {
    auto* negative = Taught(negative_, GetNegativeChoice()).Get();
    if (negative) negative->Enable();
    if (auto* positive = Taught(positive_, GetPositiveChoice()).Get()) positive->Disable();
    if (negative) MoveHand(WorldPointOf(*negative));
}

void TutorialView::OnNegativeClicked() {
    // The buttons come back on before the hand goes, because DestroyHand runs the end listeners
    // and they should find the pair switched on.
    EnableButtons();
    DestroyHand();
}

void TutorialView::CreateHand(Eng::Vec2 position) {
    if (!handObject_) {
        const Eng::Template* pointer = Eng::Templates::Find(hand);
        if (!pointer) throw std::logic_error("The hand template '" + hand + "' of the tutorial is not registered");
        handObject_ = Eng::Ref<Eng::GameObject>(
            Eng::InstantiateInjected(*container_, *pointer, &transform(), {position.x, position.y, 0.0f}, Eng::kQuatIdentity));
    }
    MoveHand(position);
}

void TutorialView::MoveHand(Eng::Vec2 position) {
    if (auto* pointer = handObject_.Get()) pointer->transform().SetPosition({position.x, position.y, 0.0f});
}

void TutorialView::DestroyHand() {
    auto* pointer = handObject_.Get();
    if (!pointer) return;
    Eng::Destroy(*pointer);
    // Cleared before the listeners run, so one that calls DestroyHand again finds no hand and the
    // end is not told twice.
    handObject_ = {};
    onTutorialEnd_();
}

// Takes the panel's first pair directly, because the tutorial level calls this before SetUp has
// remembered one.
void TutorialView::DisableButtons() {
    if (auto* positive = GetPositiveChoice().Get()) positive->Disable();
    if (auto* negative = GetNegativeChoice().Get()) negative->Disable();
}

void TutorialView::EnableButtons() {
    if (auto* positive = Taught(positive_, GetPositiveChoice()).Get()) positive->Enable();
    if (auto* negative = Taught(negative_, GetNegativeChoice()).Get()) negative->Enable();
}

Eng::Ref<Panel::ChoiceView> TutorialView::Taught(const Eng::Ref<Panel::ChoiceView>& setUp,
                                                         const Eng::Ref<Panel::ChoiceView>& first) {
    return setUp ? setUp : first;
}

Eng::Ref<Panel::ChoiceView> TutorialView::GetPositiveChoice() const {
    const auto* panel = choicesPanelView.Get();
    // The reference is empty in three cases: no panel, no listed card, or a first card that is
    // already gone.
    if (!panel || panel->ChoicePairViews.empty() || !panel->ChoicePairViews.front()) return {};
    return panel->ChoicePairViews.front()->PositiveChoice;
}

Eng::Ref<Panel::ChoiceView> TutorialView::GetNegativeChoice() const {
    const auto* panel = choicesPanelView.Get();
    if (!panel || panel->ChoicePairViews.empty() || !panel->ChoicePairViews.front()) return {};
    return panel->ChoicePairViews.front()->NegativeChoice;
}

Eng::Vec2 TutorialView::WorldPointOf(const Panel::ChoiceView& choice) {
    // Depth is dropped, as the hand is placed at z 0: a button at (300, 120, 5) puts the hand at
    // (300, 120, 0).
    const Eng::Vec3 at = choice.transform().position();
    return {at.x, at.y};
}

}  // namespace Halvren::Mobrush::Tutorial
