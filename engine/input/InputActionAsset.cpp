// An action asset: reading the JSON format and enabling its maps.
#include "engine/input/InputActionAsset.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/input/ControlPath.h"

namespace Eng::Input {

namespace {

using Json = nlohmann::json;

// Reads member `key` of `object` as T, or `fallback` when absent; a member of the wrong type
// is an error naming `where`.
template <typename T>
T Member(const Json& object, const char* key, const T& fallback, const std::string& where) {
    // A JSON null counts as absent, so "id": null gives the fallback just as a missing "id" does.
    // The callers check first that the value is an object, because find on a number or a list
    // reports nothing found and the mistake would pass as an empty entry.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        // Nothing is converted: 1 or "true" is refused for a bool, and a number is refused for a
        // text.
        if (!it->is_boolean()) throw InputError(where + ": '" + key + "' must be true or false");
    } else {
        if (!it->is_string()) throw InputError(where + ": '" + key + "' must be a text");
    }
    return it->get<T>();
}

// Returns a reference into the document, or to the shared empty array when the member is absent or
// null, so callers can loop without a special case. The empty array is static because the
// reference must outlive this call; a reference into the document lasts as long as the document.
const Json& ArrayMember(const Json& object, const char* key, const std::string& where) {
    static const Json empty = Json::array();
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return empty;
    if (!it->is_array()) throw InputError(where + ": '" + key + "' must be a list");
    return *it;
}

void RequireObject(const Json& value, const std::string& where) {
    if (!value.is_object()) throw InputError(where + " must be an object");
}

// An action without a type is a Value action, which also means that it checks its controls for a
// starting value when enabled.
InputActionType ParseType(const std::string& text, const std::string& where) {
    if (text.empty() || EqualsIgnoreCase(text, "Value")) return InputActionType::Value;
    if (EqualsIgnoreCase(text, "Button")) return InputActionType::Button;
    if (EqualsIgnoreCase(text, "PassThrough")) return InputActionType::PassThrough;
    throw InputError(where + ": unknown action type '" + text + "'");
}

}  // namespace

// Builds the asset in a local object, maps first and then schemes, and returns it only when every
// entry was accepted. An error on the way destroys the partial asset, so the caller gets a whole
// asset or an InputError. Each nesting level extends the text that error messages start with.
InputActionAsset InputActionAsset::FromJson(std::string_view text) {
    Json root;
    try {
        root = ParseJsonText<Json>(text);
    } catch (const Json::parse_error& error) {
        // The JSON library has its own exception type; translating it lets callers catch
        // InputError for bad syntax and bad content alike.
        throw InputError(std::string("input action asset: not valid JSON: ") + error.what());
    }
    RequireObject(root, "input action asset");

    InputActionAsset asset;
    asset.name_ = Member<std::string>(root, "name", "", "input action asset");
    const std::string where = "input action asset '" + asset.name_ + "'";
    // Checked separately because ArrayMember would turn a missing list into an empty one, and a
    // text that is no action asset would load as an asset without maps.
    if (!root.contains("maps")) throw InputError(where + ": has no 'maps'");

    for (const Json& mapJson : ArrayMember(root, "maps", where)) {
        RequireObject(mapJson, where + ": a map");
        const std::string mapName = Member<std::string>(mapJson, "name", "", where);
        if (mapName.empty()) throw InputError(where + ": a map has no name");
        const std::string mapWhere = where + ", map '" + mapName + "'";
        // The search ignores case and also looks at ids, so "Player" clashes with an earlier
        // "player", and with an earlier map whose id is "Player".
        if (asset.FindActionMap(mapName) != nullptr) {
            throw InputError(where + ": map '" + mapName + "' is declared twice");
        }

        std::vector<InputActionMap::ActionDef> actions;
        for (const Json& actionJson : ArrayMember(mapJson, "actions", mapWhere)) {
            RequireObject(actionJson, mapWhere + ": an action");
            InputActionMap::ActionDef def;
            // An empty name is not refused here; InputActionMap::Create does that, along with
            // duplicate names and unsupported control types.
            def.name = Member<std::string>(actionJson, "name", "", mapWhere);
            const std::string actionWhere = mapWhere + ", action '" + def.name + "'";
            def.id = Member<std::string>(actionJson, "id", "", actionWhere);
            def.type = ParseType(Member<std::string>(actionJson, "type", "", actionWhere), actionWhere);
            def.expectedControlType = Member<std::string>(actionJson, "expectedControlType", "", actionWhere);
            def.interactions = Member<std::string>(actionJson, "interactions", "", actionWhere);
            // Refused rather than ignored, since the action would otherwise deliver values without
            // the processing the asset asks for.
            if (!Member<std::string>(actionJson, "processors", "", actionWhere).empty()) {
                throw InputError(actionWhere + ": processors are not supported");
            }
            def.initialStateCheck = Member<bool>(actionJson, "initialStateCheck", false, actionWhere);
            actions.push_back(std::move(def));
        }

        std::vector<InputBinding> bindings;
        for (const Json& bindingJson : ArrayMember(mapJson, "bindings", mapWhere)) {
            RequireObject(bindingJson, mapWhere + ": a binding");
            InputBinding binding;
            binding.path = Member<std::string>(bindingJson, "path", "", mapWhere);
            const std::string bindingWhere = mapWhere + ", binding '" + binding.path + "'";
            if (binding.path.empty()) throw InputError(mapWhere + ": a binding has no path");
            binding.name = Member<std::string>(bindingJson, "name", "", bindingWhere);
            binding.id = Member<std::string>(bindingJson, "id", "", bindingWhere);
            binding.interactions = Member<std::string>(bindingJson, "interactions", "", bindingWhere);
            // Processors and the composite flags are only carried over here;
            // InputActionMap::Create refuses a binding that uses them.
            binding.processors = Member<std::string>(bindingJson, "processors", "", bindingWhere);
            binding.groups = Member<std::string>(bindingJson, "groups", "", bindingWhere);
            binding.action = Member<std::string>(bindingJson, "action", "", bindingWhere);
            if (binding.action.empty()) throw InputError(bindingWhere + ": names no action");
            binding.isComposite = Member<bool>(bindingJson, "isComposite", false, bindingWhere);
            binding.isPartOfComposite = Member<bool>(bindingJson, "isPartOfComposite", false, bindingWhere);
            bindings.push_back(std::move(binding));
        }

        try {
            // Create resolves the paths and links bindings to actions, so both lists must be
            // complete by now. They are moved from and not used again.
            asset.maps_.push_back(InputActionMap::Create(
                mapName, Member<std::string>(mapJson, "id", "", mapWhere), std::move(actions),
                std::move(bindings)));
        } catch (const InputError& error) {
            // Create knows the map but not the asset, so the asset's name is put in front of its
            // message.
            throw InputError(where + ": " + error.what());
        }
    }

    for (const Json& schemeJson : ArrayMember(root, "controlSchemes", where)) {
        RequireObject(schemeJson, where + ": a control scheme");
        InputControlScheme scheme;
        scheme.name = Member<std::string>(schemeJson, "name", "", where);
        if (scheme.name.empty()) throw InputError(where + ": a control scheme has no name");
        const std::string schemeWhere = where + ", control scheme '" + scheme.name + "'";
        // Tests whether an index came back, not its value: a clash with the first scheme gives
        // index 0 and must count as found.
        if (asset.FindControlSchemeIndex(scheme.name)) {
            throw InputError(where + ": control scheme '" + scheme.name + "' is declared twice");
        }
        // A scheme without a bindingGroup uses its own name as the group: a scheme "Touch" then
        // stands for the bindings in group "Touch".
        scheme.bindingGroup = Member<std::string>(schemeJson, "bindingGroup", scheme.name, schemeWhere);
        for (const Json& deviceJson : ArrayMember(schemeJson, "devices", schemeWhere)) {
            RequireObject(deviceJson, schemeWhere + ": a device");
            InputDeviceRequirement device;
            device.devicePath = Member<std::string>(deviceJson, "devicePath", "", schemeWhere);
            if (device.devicePath.empty()) throw InputError(schemeWhere + ": a device has no devicePath");
            device.isOptional = Member<bool>(deviceJson, "isOptional", false, schemeWhere);
            device.isOR = Member<bool>(deviceJson, "isOR", false, schemeWhere);
            scheme.devices.push_back(std::move(device));
        }
        asset.schemes_.push_back(std::move(scheme));
    }
    return asset;
}

// The old maps are detached before they are replaced; others may share them, and dropping the
// pointers alone would leave those maps enabled with their listeners. The self-assignment test
// matters because DetachAll would empty the very list about to be moved.
InputActionAsset& InputActionAsset::operator=(InputActionAsset&& other) noexcept {
    if (this != &other) {
        DetachAll();
        name_ = std::move(other.name_);
        maps_ = std::move(other.maps_);
        schemes_ = std::move(other.schemes_);
    }
    return *this;
}

InputActionAsset::~InputActionAsset() { DetachAll(); }

// Detaches explicitly instead of relying on destruction, because actionMaps() hands out shared
// pointers and a map can outlive its asset.
void InputActionAsset::DetachAll() {
    for (const auto& map : maps_) map->Detach();
    maps_.clear();
}

// Names of all maps are tried before any id, so a name wins over another map's equal id. Ids
// compare exactly, and empty ids never match.
InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId) const {
    for (const auto& map : maps_) {
        if (EqualsIgnoreCase(map->name(), nameOrId)) return map.get();
    }
    for (const auto& map : maps_) {
        if (!map->id().empty() && map->id() == nameOrId) return map.get();
    }
    return nullptr;
}

// Splits at the first slash: "Player/Jump" looks for "Jump" in map "Player" alone, and an unknown
// map gives null without trying the others. Without a slash the maps are searched in asset order
// and the first match wins.
InputAction* InputActionAsset::FindAction(std::string_view path) const {
    if (const auto slash = path.find('/'); slash != std::string_view::npos) {
        const InputActionMap* map = FindActionMap(path.substr(0, slash));
        return map != nullptr ? map->FindAction(path.substr(slash + 1)) : nullptr;
    }
    for (const auto& map : maps_) {
        if (InputAction* action = map->FindAction(path)) return action;
    }
    return nullptr;
}

std::optional<int> InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < schemes_.size(); ++i) {
        if (EqualsIgnoreCase(schemes_[i].name, name)) return static_cast<int>(i);
    }
    return std::nullopt;
}

bool InputActionAsset::enabled() const {
    for (const auto& map : maps_) {
        if (map->enabled()) return true;
    }
    return false;
}

// Enabling raises no phase listeners by itself; a control already held is picked up later by the
// map's initial check, so the list can be walked directly.
void InputActionAsset::Enable() {
    for (const auto& map : maps_) map->Enable();
}

void InputActionAsset::Disable() {
    // Copy: a cancellation listener may replace this asset's maps.
    const auto maps = maps_;
    // The copied shared pointers also keep each map alive until its own Disable has returned.
    for (const auto& map : maps) map->Disable();
}

// Splits the groups at semicolons and skips empty items: "Touch;;Pen" gives "Touch", then an empty
// item that is dropped, then "Pen". Items are copied, so the result does not depend on the
// binding's lifetime.
std::vector<std::string> InputBinding::GroupList() const {
    std::vector<std::string> result;
    std::string_view rest = groups;
    while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        // Without a semicolon the position is npos, and substr then takes the whole remainder as
        // the last item.
        const std::string_view item = rest.substr(0, semicolon);
        if (!item.empty()) result.emplace_back(item);
        if (semicolon == std::string_view::npos) break;
        rest = rest.substr(semicolon + 1);
    }
    return result;
}

}  // namespace Eng::Input
