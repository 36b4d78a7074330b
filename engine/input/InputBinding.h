// Records of an action asset: bindings and control schemes, as read from the asset's JSON.
#pragma once

#include <string>
#include <vector>

namespace Eng::Input {

// One binding of an action: the control path, the interactions text ("Tap",
// "Press(behavior=0)"), the binding groups (control scheme names separated by ';') and the
// action it belongs to (its name, "map/action", or its id).
struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    // The groups one by one, without empty entries.
    std::vector<std::string> GroupList() const;
};

struct InputDeviceRequirement {
    std::string devicePath;  // "<Touchscreen>"
    bool isOptional = false;
    bool isOR = false;
};

struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
    std::vector<InputDeviceRequirement> devices;
};

}  // namespace Eng::Input
