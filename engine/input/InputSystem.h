// The input system: the devices and the enabled action maps, updated once per frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputDevices.h"
#include "engine/input/ListenerList.h"

namespace Eng::Input {

class InputActionMap;

// One per process. The frame loop runs Update in its EarlyUpdate phase (see InputHooks.h);
// tests without a frame loop may call Update themselves. Everything but feeding the devices
// happens on the main thread.
class InputSystem {
public:
    static InputSystem& Instance();

    InputDevices& devices() { return devices_; }
    // The input time of the current update (seconds on the unscaled clock).
    double time() const { return time_; }

    // Raised during the update for every pointer event, before the actions see it. For a UI's
    // pointer routing (which must see every touch, not only the actions' primary one).
    ListenerList<const PointerEvent&>& pointerEvents() { return pointerEvents_; }
    // Raised during the update for what a UI's text entry needs: every typed text, in feeding
    // order, and every key that goes down (after the actions saw it).
    ListenerList<const std::string&>& textInput() { return textInput_; }
    ListenerList<Key>& keyPresses() { return keyPresses_; }

    // One input update at time `now`: interactions whose time ran out are timed out first, then
    // enabled actions check the state of their controls, then the queued device events are
    // applied one by one, each followed by the phase callbacks it causes.
    void Update(double now);

    // Releases every control and drops queued events, without callbacks (a fresh engine or
    // test). Enabled maps stay enabled.
    void Reset();

private:
    friend class InputActionMap;
    InputSystem() = default;

    void Register(const std::shared_ptr<InputActionMap>& map);
    void Unregister(const InputActionMap* map);
    std::vector<std::shared_ptr<InputActionMap>> EnabledMaps() const;

    InputDevices devices_;
    ListenerList<const PointerEvent&> pointerEvents_;
    ListenerList<const std::string&> textInput_;
    ListenerList<Key> keyPresses_;
    double time_ = 0.0;
    // Weak: an enabled map that its owner dropped just stops receiving input.
    std::vector<std::weak_ptr<InputActionMap>> maps_;
};

// The devices of the process-wide input system: what the platform and tests feed.
inline InputDevices& Devices() { return InputSystem::Instance().devices(); }

}  // namespace Eng::Input
