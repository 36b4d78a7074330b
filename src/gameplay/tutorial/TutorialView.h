// The tutorial's pointer over the choice panel: the positive button of the first pair, then
// its negative button.
#pragma once

#include <functional>
#include <string>

#include "engine/async/FrameRoutine.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/di/Container.h"
#include "engine/input/ListenerList.h"
#include "src/gameplay/panel/ChoiceView.h"
#include "src/gameplay/panel/ChoicesPanelView.h"

namespace Halvren::Mobrush::Tutorial {

using TutorialEndEvent = Eng::Input::ListenerList<>;

// In the game window beside the choice panel; it makes itself available to others (the
// tutorial level) when it is injected. StartTutorial, one frame later, leaves only the
// positive button of the panel's first pair tappable and points the hand at it; tapping it
// moves the hand to the negative button, the only one tappable then; tapping that switches
// the pair's buttons back on, takes the hand away and runs the OnTutorialEnd listeners.
// NOTE: "switched off" is the button component (ChoiceView::Disable), not the used state:
// switching a used button back on leaves it non-interactable. Once SetUp has run, the hints
// and EnableButtons act on the pair it set up, not on whatever pair is first by then: the
// last tap uses the pair up, and the panel has put two new pairs in its place before the
// tutorial hears the tap.
class TutorialView : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template: the registered path of the pointer template (its origin is the
    // fingertip), and the panel whose first pair is taught.
    std::string hand;
    Eng::Ref<Panel::ChoicesPanelView> choicesPanelView;

    void Inject(Eng::Injector& injector) override;
    void OnDestroy() override;

    void StartTutorial(std::function<void()> onTutorialEnd);
    void SetUp(std::function<void()> onTutorialEnd);
    void SetHintOnPositive();
    void SetHintOnNegative();
    void OnNegativeClicked();
    // The first call makes the hand under the view; every call puts it at (x, y, 0) in world
    // space (screen pixels on a screen canvas).
    void CreateHand(Eng::Vec2 position);
    void MoveHand(Eng::Vec2 position);
    // Destroys the hand, if one exists, and then runs the OnTutorialEnd listeners; without a
    // hand it does nothing, so the end is told once.
    void DestroyHand();
    void DisableButtons();
    void EnableButtons();
    // The buttons of the first pair on the panel; empty while the panel shows none.
    Eng::Ref<Panel::ChoiceView> GetPositiveChoice() const;
    Eng::Ref<Panel::ChoiceView> GetNegativeChoice() const;

    TutorialEndEvent& OnTutorialEnd() { return onTutorialEnd_; }
    const Eng::Ref<Eng::GameObject>& handObject() const { return handObject_; }

private:
    static Eng::FrameRoutine Begin(Eng::Ref<TutorialView> self, std::function<void()> onTutorialEnd);
    static Eng::Vec2 WorldPointOf(const Panel::ChoiceView& choice);
    // The button SetUp listens to while it lives, else the first pair's.
    static Eng::Ref<Panel::ChoiceView> Taught(const Eng::Ref<Panel::ChoiceView>& setUp,
                                                     const Eng::Ref<Panel::ChoiceView>& first);
    void Unhook();

    // The container outlives every scene object.
    Eng::Container* container_ = nullptr;
    Eng::BindingHandle binding_;
    TutorialEndEvent onTutorialEnd_;
    Eng::Ref<Eng::GameObject> handObject_;
    // The buttons SetUp listens to, with the listeners to take back when the view goes.
    Eng::Ref<Panel::ChoiceView> positive_;
    Eng::Ref<Panel::ChoiceView> negative_;
    Panel::ChoiceMadeEvent::Id positiveListener_ = 0;
    Panel::ChoiceMadeEvent::Id negativeListener_ = 0;
};

}  // namespace Halvren::Mobrush::Tutorial
