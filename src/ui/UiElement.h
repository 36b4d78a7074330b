// The base of the framework's UI elements: a hidden flag, a click hook and drag blocking.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Vorn::Ui {

// A click anywhere on the element that no nearer handler takes (a button inside it) reaches
// OnPointerClick. While the pointer is over the element, IsBlockingDrag tells the UI's
// routing (EventSystem::IsDragBlockedAt) whether drags should stay away from the game.
class UiElement : public Eng::Component, public Eng::PointerClickHandler, public Eng::DragBlocker {
public:
    bool IsHidden = false;

    bool IsBlockingDrag() const override { return true; }
    void OnPointerClick(Eng::PointerEventData&) override {}
};

}  // namespace Vorn::Ui
