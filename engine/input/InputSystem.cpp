// The input system: drives the devices and the enabled action maps.
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/input/InputActionMap.h"

namespace Eng::Input {

// Runs input frames for the action maps that are enabled. Update stores the time, then lets the
// maps handle timeouts and initial checks before device changes reach them, so a press in this
// frame cannot rescue an interaction that has already run out. Each pass walks its own list of
// strong pointers from EnabledMaps, so callbacks may enable, disable or drop maps during the walk.
InputSystem& InputSystem::Instance() {
    static InputSystem instance;
    return instance;
}

void InputSystem::Update(double now) {
    time_ = now;
    for (const auto& map : EnabledMaps()) map->ProcessTimeouts(now);
    for (const auto& map : EnabledMaps()) map->ProcessInitialChecks(devices_, now);
    devices_.Update([&](const std::vector<ControlChange>& changes) {
        for (const ControlChange& change : changes) {
            // Fresh list per change: a callback may have enabled or disabled maps.
            for (const auto& map : EnabledMaps()) map->ProcessChange(change, now);
            // Synthetic controls such as anyKey have ids from kKeyCount up and fail the range
            // test, and releases fail the actuation test.
            if (change.control.device == DeviceKind::Keyboard && change.control.id > 0 &&
                change.control.id < kKeyCount && change.value.actuation() > 0.0f)
                keyPresses_(static_cast<Key>(change.control.id));
        }
    }, [&](const PointerEvent& event) { pointerEvents_(event); }, [&](const std::string& text) { textInput_(text); });
}

void InputSystem::Reset() {
    devices_.Reset();
    time_ = 0.0;
}

void InputSystem::Register(const std::shared_ptr<InputActionMap>& map) {
    // Removing an existing entry first keeps a map in the list once, so no change is processed
    // twice.
    Unregister(map.get());
    maps_.push_back(map);
}

void InputSystem::Unregister(const InputActionMap* map) {
    std::erase_if(maps_, [&](const std::weak_ptr<InputActionMap>& weak) {
        const auto locked = weak.lock();
        // Expired entries go too, whichever map is being removed.
        return !locked || locked.get() == map;
    });
}

std::vector<std::shared_ptr<InputActionMap>> InputSystem::EnabledMaps() const {
    std::vector<std::shared_ptr<InputActionMap>> maps;
    maps.reserve(maps_.size());
    for (const auto& weak : maps_) {
        if (auto map = weak.lock(); map && map->enabled()) maps.push_back(std::move(map));
    }
    return maps;
}

}  // namespace Eng::Input
