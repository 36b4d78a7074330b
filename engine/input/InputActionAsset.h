// An action asset: action maps and control schemes read from the asset JSON format.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"

namespace Eng::Input {

// The JSON text has this shape (unknown members are ignored):
//   { "name": "...", "maps": [ { "name": "...", "id": "...",
//       "actions":  [ { "name", "type": "Value"|"Button"|"PassThrough", "id",
//                       "expectedControlType", "interactions", "processors",
//                       "initialStateCheck" } ],
//       "bindings": [ { "name", "id", "path", "interactions", "processors", "groups",
//                       "action", "isComposite", "isPartOfComposite" } ] } ],
//     "controlSchemes": [ { "name", "bindingGroup",
//                           "devices": [ { "devicePath", "isOptional", "isOR" } ] } ] }
//
// The asset owns its maps. Destroying it detaches them: their listeners are dropped and
// nothing more is raised, not even cancellations. Main thread only.
class InputActionAsset {
public:
    // Throws InputError naming the asset and the faulty entry for malformed JSON, missing or
    // mistyped members, duplicate names and everything InputActionMap::Create refuses.
    static InputActionAsset FromJson(std::string_view text);

    InputActionAsset(InputActionAsset&&) noexcept = default;
    InputActionAsset& operator=(InputActionAsset&& other) noexcept;
    ~InputActionAsset();

    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }

    // By name (without regard to case) or id; null when there is none.
    InputActionMap* FindActionMap(std::string_view nameOrId) const;
    // "Map/Action", or an action name searched in every map; null when there is none.
    InputAction* FindAction(std::string_view path) const;
    // The index of a control scheme by name (without regard to case); none when missing.
    std::optional<int> FindControlSchemeIndex(std::string_view name) const;

    // True while any map is enabled.
    bool enabled() const;
    void Enable();
    // Cancels every action in progress (listeners run), then disables every map.
    void Disable();

private:
    InputActionAsset() = default;
    void DetachAll();

    std::string name_;
    std::vector<std::shared_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
};

}  // namespace Eng::Input
