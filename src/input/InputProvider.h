// Turns the "Gameplay" actions into the game's tap, pointer and drag events.
#pragma once

#include <memory>
#include <optional>

#include "engine/di/Lifecycle.h"
#include "src/input/IInputProvider.h"
#include "src/input/InputActions.h"

namespace Halvren::Input {

// Bound as one instance; the container initializes it (builds and enables the actions) when
// the module starts. Main thread.
class InputProvider final : public IInputProvider, public Eng::IInitializable {
public:
    InputProvider() = default;
    InputProvider(const InputProvider&) = delete;
    InputProvider& operator=(const InputProvider&) = delete;

    // Builds the actions from the embedded asset, subscribes to them and enables them.
    // NOTE: calling it again rebuilds the actions (the old ones fall silent).
    void Initialize() override;

    PositionEvent& OnTap() override { return onTap_; }
    PositionEvent& OnPointerDown() override { return onPointerDown_; }
    PositionEvent& OnPointerMove() override { return onPointerMove_; }
    PositionEvent& OnPointerUp() override { return onPointerUp_; }
    DragEvent& OnDragStart() override { return onDragStart_; }
    DragEvent& OnDrag() override { return onDrag_; }
    DragEvent& OnDragEnd() override { return onDragEnd_; }

    Eng::Vec2 PointerPosition() const override;
    void Enable() override;
    void Disable() override;

    // The current drag step, none between drags.
    const std::optional<DragInfo>& drag() const { return drag_; }
    bool isHolding() const { return isHolding_; }
    // Null before Initialize.
    InputActions* input() { return input_.get(); }

private:
    void StartDrag(Eng::Vec2 position);
    void StepDrag(Eng::Vec2 position);
    void EndDrag(Eng::Vec2 position);

    PositionEvent onTap_;
    PositionEvent onPointerDown_;
    PositionEvent onPointerMove_;
    PositionEvent onPointerUp_;
    DragEvent onDragStart_;
    DragEvent onDrag_;
    DragEvent onDragEnd_;

    std::optional<DragInfo> drag_;
    bool isHolding_ = false;
    std::unique_ptr<InputActions> input_;
};

}  // namespace Halvren::Input
