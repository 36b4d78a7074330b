// Reading action assets: the accepted format and the errors for what cannot be used.
#include "engine/input/InputActionAsset.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/ControlPath.h"

namespace Eng::Input {
namespace {

// Reads action assets from JSON text and checks what can be looked up in a good one and how bad
// ones are refused. This text is the good one, with two maps, two control schemes and bindings
// that refer to their action in different ways. The bad texts mostly come from a helper that wraps
// one action list and one binding in a minimal asset. A refusal is an InputError, whose message is
// compared in part.
constexpr const char* kAsset = R"js({
  "name": "Controls",
  "maps": [
    { "name": "Gameplay", "id": "m1",
      "actions": [
        { "name": "Point", "type": "Value", "id": "a1", "expectedControlType": "Vector2" },
        { "name": "Tap", "type": "Button", "id": "a2", "expectedControlType": "Button" }
      ],
      "bindings": [
        { "path": "<Pointer>/position", "action": "Point", "groups": "Touch;Desktop" },
        { "path": "<Touchscreen>/press", "action": "Tap", "interactions": "Tap(duration=0.3)",
          "groups": "Touch" },
        { "path": "<Mouse>/leftButton", "action": "Gameplay/Tap", "interactions": "Press",
          "groups": "Desktop" },
        { "path": "<Gamepad>/buttonSouth", "action": "a2" }
      ] },
    { "name": "Menu", "actions": [ { "name": "Back", "type": "Button" } ],
      "bindings": [ { "path": "<Keyboard>/escape", "action": "Back" } ] }
  ],
  "controlSchemes": [
    { "name": "Touch", "bindingGroup": "Touch",
      "devices": [ { "devicePath": "<Touchscreen>", "isOptional": false, "isOR": false } ] },
    { "name": "Desktop", "bindingGroup": "Desktop",
      "devices": [ { "devicePath": "<Keyboard>" }, { "devicePath": "<Mouse>" } ] }
  ]
})js";

TEST(InputActionAsset, ReadsMapsActionsBindingsAndSchemes) {
    const InputActionAsset asset = InputActionAsset::FromJson(kAsset);
    EXPECT_EQ(asset.name(), "Controls");
    ASSERT_EQ(asset.actionMaps().size(), 2u);
    // Map names are matched without regard to case, and the same function also accepts the map's
    // id, as the "m1" lookup shows.
    InputActionMap* gameplay = asset.FindActionMap("gameplay");
    ASSERT_NE(gameplay, nullptr);
    EXPECT_EQ(asset.FindActionMap("m1"), gameplay);

    InputAction& tap = gameplay->GetAction("Tap");
    EXPECT_EQ(tap.type(), InputActionType::Button);
    // Three bindings arrive here because a binding may name its action as "Tap", with its map as
    // "Gameplay/Tap", or by id as "a2". The last one is for a gamepad, and it is kept even though
    // the control path tests expect no control for that path.
    ASSERT_EQ(tap.bindings().size(), 3u);
    EXPECT_EQ(tap.bindings()[0].interactions, "Tap(duration=0.3)");
    EXPECT_EQ(tap.bindings()[0].GroupList(), std::vector<std::string>{"Touch"});
    // The groups text is split at semicolons in its own order, so "Touch;Desktop" gives two
    // entries.
    EXPECT_EQ(gameplay->GetAction("Point").bindings()[0].GroupList(),
              (std::vector<std::string>{"Touch", "Desktop"}));

    EXPECT_EQ(asset.FindAction("Menu/Back"), asset.FindActionMap("Menu")->FindAction("Back"));
    // A bare name is searched across the maps, while a name with a map looks only there. That is
    // why "Gameplay/Back" finds nothing although Menu has a Back.
    EXPECT_EQ(asset.FindAction("Back"), asset.FindAction("Menu/Back"));
    EXPECT_EQ(asset.FindAction("Gameplay/Back"), nullptr);

    ASSERT_EQ(asset.controlSchemes().size(), 2u);
    EXPECT_EQ(asset.controlSchemes()[1].devices.size(), 2u);
    EXPECT_EQ(asset.controlSchemes()[1].devices[1].devicePath, "<Mouse>");
    // The result is the position in the list, again found without regard to case. A missing scheme
    // gives nullopt, so a caller has to test the result before using it as an index.
    EXPECT_EQ(asset.FindControlSchemeIndex("desktop"), 1);
    EXPECT_EQ(asset.FindControlSchemeIndex("Gamepad"), std::nullopt);
    // Reading an asset does not switch it on; that takes a separate Enable.
    EXPECT_FALSE(asset.enabled());
}

TEST(InputActionAsset, GetActionOfMissingNameNamesTheMap) {
    const InputActionAsset asset = InputActionAsset::FromJson(kAsset);
    try {
        // GetAction throws for a missing name where FindAction returns null. FAIL after it keeps
        // the test from passing if nothing is thrown.
        asset.FindActionMap("Menu")->GetAction("Jump");
        FAIL() << "no error";
    } catch (const InputError& error) {
        EXPECT_STREQ(error.what(), "input action map 'Menu' has no action 'Jump'");
    }
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The JSON is a std::string because many cases build it with OneBinding.
struct BadAsset {
    const char* label;
    std::string json;
    std::string fragment;  // part of the message
};

// Puts both texts as they are into asset 'A' with the single map 'M'. Nothing is quoted or
// separated here, so the first may hold several actions joined by commas and the second may be
// empty: kButton + "," + kButton with "" gives two actions and an empty binding list.
std::string OneBinding(const std::string& action, const std::string& binding) {
    return R"js({"name":"A","maps":[{"name":"M","actions":[)js" + action + R"js(],"bindings":[)js" +
           binding + "]}]}";
}

class InputActionAssetErrors : public testing::TestWithParam<BadAsset> {};

TEST_P(InputActionAssetErrors, AreRefusedWithAClearMessage) {
    try {
        InputActionAsset::FromJson(GetParam().json);
        FAIL() << "accepted";
    } catch (const InputError& error) {
        // Only the fragment has to occur, so the rest of the message may change freely; a failure
        // prints the whole message.
        EXPECT_NE(std::string(error.what()).find(GetParam().fragment), std::string::npos)
            << error.what();
    }
}

// Well-formed on its own, so a case that uses it once fails because of its binding.
const std::string kButton = R"js({"name":"Fire","type":"Button"})js";
// The expected type is what ButtonOnVectorAction needs: a press control bound to this action gives
// the wrong kind of value.
const std::string kVector = R"js({"name":"Point","type":"Value","expectedControlType":"Vector2"})js";

// The cases go from the outside in: the text, the top object, maps, actions, then bindings.
// DuplicateMap shows that "M" and "m" count as one name, and that the message quotes the second
// spelling. UnknownControl differs from the gamepad binding in the good asset: a misspelt control
// on the mouse is an error, while a gamepad path is accepted. The last two cases make sure that
// unsupported features are refused aloud instead of being ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputActionAssetErrors,
    testing::Values(
        BadAsset{"NotJson", "{ maps: ", "not valid JSON"},
        BadAsset{"NotAnObject", "[1]", "must be an object"},
        BadAsset{"NoMaps", R"js({"name":"A"})js", "input action asset 'A': has no 'maps'"},
        BadAsset{"MapsNotAList", R"js({"name":"A","maps":{}})js", "'maps' must be a list"},
        BadAsset{"MapWithoutName", R"js({"name":"A","maps":[{"actions":[]}]})js", "a map has no name"},
        BadAsset{"DuplicateMap", R"js({"name":"A","maps":[{"name":"M"},{"name":"m"}]})js",
                 "map 'm' is declared twice"},
        BadAsset{"DuplicateAction", OneBinding(kButton + "," + kButton, ""),
                 "action 'Fire' is declared twice"},
        BadAsset{"UnknownType", OneBinding(R"js({"name":"Fire","type":"Trigger"})js", ""),
                 "unknown action type 'Trigger'"},
        BadAsset{"WrongMemberType", OneBinding(R"js({"name":"Fire","type":3})js", ""),
                 "'type' must be a text"},
        BadAsset{"BindingOfUnknownAction",
                 OneBinding(kButton, R"js({"path":"<Mouse>/leftButton","action":"Jump"})js"),
                 "binding '<Mouse>/leftButton' of action 'Jump': no such action"},
        BadAsset{"UnknownControl",
                 OneBinding(kButton, R"js({"path":"<Mouse>/leftButon","action":"Fire"})js"),
                 "unknown control 'leftButon'"},
        BadAsset{"PathWithoutLayout", OneBinding(kButton, R"js({"path":"Mouse/left","action":"Fire"})js"),
                 "must start with a device layout"},
        BadAsset{"UnknownInteraction",
                 OneBinding(kButton, R"js({"path":"<Mouse>/leftButton","action":"Fire","interactions":"DoubleTap"})js"),
                 "unknown interaction 'DoubleTap'"},
        BadAsset{"BadInteractionParameter",
                 OneBinding(kButton, R"js({"path":"<Mouse>/leftButton","action":"Fire","interactions":"Tap(duration=fast)"})js"),
                 "parameter 'duration' is not a number"},
        BadAsset{"UnknownInteractionParameter",
                 OneBinding(kButton, R"js({"path":"<Mouse>/leftButton","action":"Fire","interactions":"Press(speed=1)"})js"),
                 "unknown parameter 'speed'"},
        BadAsset{"TwoInteractions",
                 OneBinding(kButton, R"js({"path":"<Mouse>/leftButton","action":"Fire","interactions":"Tap;Press"})js"),
                 "only one interaction per binding"},
        BadAsset{"ButtonOnVectorAction",
                 OneBinding(kVector, R"js({"path":"<Pointer>/press","action":"Point"})js"),
                 "the control gives a Button but the action expects Vector2"},
        BadAsset{"Composite",
                 OneBinding(kVector, R"js({"path":"2DVector","action":"Point","isComposite":true})js"),
                 "composite bindings are not supported"},
        BadAsset{"Processors",
                 OneBinding(kVector, R"js({"path":"<Pointer>/position","action":"Point","processors":"invertVector2"})js"),
                 "processors are not supported"}),
    [](const testing::TestParamInfo<BadAsset>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace Eng::Input
