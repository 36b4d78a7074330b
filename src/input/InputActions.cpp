// The game's input actions: the embedded asset text and the lookups of its parts.
#include "src/input/InputActions.h"

#include <string>

namespace Halvren::Input {

namespace {

// Holds the input asset as JSON inside the program and turns it into live actions. The constructor
// parses the text, finds the "Gameplay" map and then its three actions, and keeps pointers to them
// for the accessors. Control scheme indices are looked up later, on first request, and cached. The
// names in this text are the lookup keys: renaming a map, an action or a scheme here without
// changing the matching string below makes the constructor or the scheme lookup fail. Tap has two
// bindings, one for touch and one for the left mouse button, each with its own interaction.
constexpr std::string_view kInputActions = R"json({
    "name": "InputActions",
    "maps": [
        {
            "name": "Gameplay",
            "id": "5c0f5a41-8d3e-4a57-9d0e-2f6c1b7e9a10",
            "actions": [
                {
                    "name": "PointerMove",
                    "type": "Value",
                    "id": "0b6f3e2d-7a14-4c58-b1e9-6d2a8f4c3b21",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Tap",
                    "type": "Button",
                    "id": "9e2d4b17-3c6a-4f80-a5d2-1b7c9e0f6a32",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Hold",
                    "type": "Button",
                    "id": "47a1c9e3-5b2f-4d6e-8c10-3f9b2a6d7e43",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "d3b8f6a2-1e4c-4a79-9f25-7c0e5b2d8a54",
                    "path": "<Pointer>/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "Touchscreen;Keyboard&mouse",
                    "action": "PointerMove",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "6a9c2e5f-4b1d-4e83-b7a6-0d3f8c1e2b65",
                    "path": "<Touchscreen>/press",
                    "interactions": "Tap",
                    "processors": "",
                    "groups": "Touchscreen",
                    "action": "Tap",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b2e7d4a9-6c3f-4b12-8e5d-9a1c7f0b3d76",
                    "path": "<Mouse>/leftButton",
                    "interactions": "Press",
                    "processors": "",
                    "groups": "Keyboard&mouse",
                    "action": "Tap",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "f1c5a8e2-9d7b-4c36-a0f4-2e6b9d3c5a87",
                    "path": "<Pointer>/press",
                    "interactions": "Press",
                    "processors": "",
                    "groups": "Touchscreen;Keyboard&mouse",
                    "action": "Hold",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": [
        {
            "name": "Touchscreen",
            "bindingGroup": "Touchscreen",
            "devices": [
                {
                    "devicePath": "<Touchscreen>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "Keyboard&mouse",
            "bindingGroup": "Keyboard&mouse",
            "devices": [
                {
                    "devicePath": "<Keyboard>",
                    "isOptional": false,
                    "isOR": false
                },
                {
                    "devicePath": "<Mouse>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        }
    ]
})json";

// Turns a missing map into an exception that names the asset, so the constructor can take the
// address of the result and look up actions through it without a null check. It runs inside the
// initializer list, so a throw here means no InputActions object comes into being.
Eng::Input::InputActionMap& FindMap(const Eng::Input::InputActionAsset& asset) {
    Eng::Input::InputActionMap* map = asset.FindActionMap("Gameplay");
    if (map == nullptr) {
        throw Eng::Input::InputError("input action asset '" + asset.name() + "' has no map 'Gameplay'");
    }
    return *map;
}

}  // namespace

// The view points at a string literal, so it stays valid for the whole run of the program.
std::string_view InputActions::EmbeddedText() { return kInputActions; }

// Delegates, so the embedded text passes through the same parsing and name checks as a text handed
// in by a test.
InputActions::InputActions() : InputActions(kInputActions) {}

// Each initializer reads a member set before it: the map comes from asset_, the actions from
// gameplay_. Members are initialized in the order the class declares them, not the order written
// here, so asset_ must stay declared first and gameplay_ ahead of the three action pointers.
// Moving them in the header would make these lookups read members that are not yet set.
InputActions::InputActions(std::string_view text)
    : asset_(Eng::Input::InputActionAsset::FromJson(text)),
      gameplay_(&FindMap(asset_)),
      pointerMove_(&gameplay_->GetAction("PointerMove")),
      tap_(&gameplay_->GetAction("Tap")),
      hold_(&gameplay_->GetAction("Hold")) {}

// The name must match the "name" of an entry under "controlSchemes" in the asset text.
int InputActions::TouchscreenSchemeIndex() { return SchemeIndex(touchscreenScheme_, "Touchscreen"); }

int InputActions::KeyboardMouseSchemeIndex() {
    return SchemeIndex(keyboardMouseScheme_, "Keyboard&mouse");
}

// Serves both schemes: the caller passes the member that remembers its index together with the
// name to look for. The test asks whether a value is present, not whether it is non-zero, so a
// cached index of 0 counts as found. A failed lookup leaves the cache empty, so the next call
// searches and throws again.
int InputActions::SchemeIndex(std::optional<int>& cache, std::string_view name) {
    if (!cache) {
        cache = asset_.FindControlSchemeIndex(name);
        if (!cache) {
            throw Eng::Input::InputError("input action asset '" + asset_.name() +
                                         "' has no control scheme '" + std::string(name) + "'");
        }
    }
    return *cache;
}

}  // namespace Halvren::Input
