// A virtual joystick computed from the provider's drags.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/input/ListenerList.h"
#include "src/input/IInputProvider.h"

namespace Halvren::Input {

// A drag's start is the stick's centre; the stick follows the drag, at most `Size` pixels from
// the centre. OnDrag reports a vector of length 0 to 1 (zero inside the dead zone
// `Threshold`). Listeners run on the main thread during the input update.
class Joystick final : public Eng::IInitializable {
public:
    explicit Joystick(Eng::Injector& injector);
    explicit Joystick(std::shared_ptr<IInputProvider> provider);
    ~Joystick() override;
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    Eng::Input::ListenerList<>& OnStart() { return onStart_; }
    Eng::Input::ListenerList<>& OnEnd() { return onEnd_; }
    Eng::Input::ListenerList<Eng::Vec2>& OnDrag() { return onDrag_; }

    float Size() const { return size_; }
    void SetSize(float size) { size_ = size; }
    float Threshold() const { return threshold_; }
    void SetThreshold(float threshold) { threshold_ = threshold; }
    Eng::Vec2 StartPosition() const { return startPosition_; }
    void SetStartPosition(Eng::Vec2 position) { startPosition_ = position; }
    Eng::Vec2 Position() const { return position_; }
    void SetPosition(Eng::Vec2 position) { position_ = position; }
    bool isDragging() const { return isDragging_; }

    // Zero inside the dead zone, else the unit vector from the centre to the stick.
    Eng::Vec2 Direction() const;
    float Distance() const;

    // Both subscribe to the provider's drags; subscribing again while subscribed does nothing.
    void Initialize() override;
    void Enable();
    // Ends a drag under way (OnEnd), then stops following the drags.
    void Disable();
    // Ends the current drag: isDragging false, OnEnd.
    void EndDrag();

private:
    void DragStarted(const DragInfo& drag);
    void Dragged(const DragInfo& drag);

    std::shared_ptr<IInputProvider> provider_;
    struct Subscriptions {
        std::uint64_t start;
        std::uint64_t drag;
        std::uint64_t end;
    };
    std::optional<Subscriptions> subscriptions_;

    Eng::Input::ListenerList<> onStart_;
    Eng::Input::ListenerList<> onEnd_;
    Eng::Input::ListenerList<Eng::Vec2> onDrag_;
    float size_ = 0.0f;
    float threshold_ = 0.0f;
    Eng::Vec2 startPosition_{0.0f, 0.0f};
    Eng::Vec2 position_{0.0f, 0.0f};
    bool isDragging_ = false;
};

}  // namespace Halvren::Input
