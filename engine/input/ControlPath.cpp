// Binding paths: parsing and resolution to device controls.
#include "engine/input/ControlPath.h"

#include <cctype>
#include <optional>

#include "engine/input/Key.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace Eng::Input {

namespace {

// Turns binding paths such as "<Mouse>/press" into device, id and type records, and turns such
// records back into text. ResolveControlPath splits a path into layout and control name, then
// searches the constant table of that layout; touch slots and ordinary keys are worked out by
// FindTouchSlot and KeyFromControlName instead. ControlDisplayPath searches the same device tables
// by id. Names compare without regard to case, and malformed paths or unknown controls of a known
// layout end in an InputError.
struct Named {
    std::string_view name;
    int id;
    ControlType type;
};

// A pointer control names the same control on the mouse and on the touch screen.
struct PointerNamed {
    std::string_view name;
    int mouseId;
    int touchscreenId;
    ControlType type;
};

// Each row carries two ids because one pointer path resolves to a control on both devices.
constexpr PointerNamed kPointerControls[] = {
    {"position", Mouse::kPosition, Touchscreen::kPosition, ControlType::Vector2},
    {"delta", Mouse::kDelta, Touchscreen::kDelta, ControlType::Vector2},
    {"press", Mouse::kPress, Touchscreen::kPress, ControlType::Button},
};

constexpr Named kMouseControls[] = {
    {"position", Mouse::kPosition, ControlType::Vector2},
    {"delta", Mouse::kDelta, ControlType::Vector2},
    {"scroll", Mouse::kScroll, ControlType::Vector2},
    {"press", Mouse::kPress, ControlType::Button},
    {"leftButton", Mouse::kLeftButton, ControlType::Button},
    {"rightButton", Mouse::kRightButton, ControlType::Button},
    {"middleButton", Mouse::kMiddleButton, ControlType::Button},
};

constexpr Named kTouchscreenControls[] = {
    {"position", Touchscreen::kPosition, ControlType::Vector2},
    {"delta", Touchscreen::kDelta, ControlType::Vector2},
    {"press", Touchscreen::kPress, ControlType::Button},
    {"primaryTouch/position", Touchscreen::kPrimaryTouchPosition, ControlType::Vector2},
    {"primaryTouch/press", Touchscreen::kPrimaryTouchPress, ControlType::Button},
};

// These names are looked up before the ordinary keys, so they win if a key has the same name.
constexpr Named kKeyboardSynthetic[] = {
    {"anyKey", Keyboard::kAnyKey, ControlType::Button},
    {"shift", Keyboard::kShift, ControlType::Button},
    {"ctrl", Keyboard::kCtrl, ControlType::Button},
    {"alt", Keyboard::kAlt, ControlType::Button},
};

template <std::size_t N>
std::optional<Named> Find(const Named (&table)[N], std::string_view name) {
    for (const Named& entry : table) {
        if (EqualsIgnoreCase(entry.name, name)) return entry;
    }
    return std::nullopt;
}

// "touch3/press" -> slot 3, press; none when the name is not of that form.
std::optional<Named> FindTouchSlot(std::string_view name) {
    // Seven characters are the least that can hold "touch", one digit and the slash.
    if (name.size() < 7 || !EqualsIgnoreCase(name.substr(0, 5), "touch")) return std::nullopt;
    std::size_t i = 5;
    int slot = 0;
    const std::size_t digitsStart = i;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) {
        slot = slot * 10 + (name[i] - '0');
        // Checked after each digit, so a long run of digits is refused before the number can
        // overflow.
        if (slot >= Touchscreen::kMaxTouches) return std::nullopt;
        ++i;
    }
    // At least one digit must be read and a slash must follow: "touch/press" and "touch3" both
    // give none.
    if (i == digitsStart || i >= name.size() || name[i] != '/') return std::nullopt;
    const std::string_view control = name.substr(i + 1);
    // Each slot takes two consecutive ids, position then press: slot 3 has its position at
    // kTouchBase + 6 and its press at kTouchBase + 7.
    const int base = Touchscreen::kTouchBase + 2 * slot;
    if (EqualsIgnoreCase(control, "position")) return Named{"", base, ControlType::Vector2};
    if (EqualsIgnoreCase(control, "press")) return Named{"", base + 1, ControlType::Button};
    return std::nullopt;
}

[[noreturn]] void Fail(std::string_view path, std::string_view why) {
    throw InputError("input binding path '" + std::string(path) + "': " + std::string(why));
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters because std::tolower is undefined for negative values other than EOF,
        // which a plain char may hold.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::vector<ControlRef> ResolveControlPath(std::string_view path) {
    if (path.empty() || path.front() != '<') Fail(path, "must start with a device layout in <>");
    const std::size_t close = path.find('>');
    // A closing bracket at index 1 means an empty layout, "<>", which is refused like a missing
    // bracket.
    if (close == std::string_view::npos || close == 1) Fail(path, "device layout is not closed");
    const std::string_view layout = path.substr(1, close - 1);
    // For "<Mouse>" the bracket is at 6 and the size is 7, so the first test fails the path;
    // "<Mouse>/" has size 8 and is caught by the last one.
    if (close + 1 >= path.size() || path[close + 1] != '/' || close + 2 >= path.size()) {
        Fail(path, "names no control after the device layout");
    }
    const std::string_view control = path.substr(close + 2);

    std::vector<ControlRef> controls;
    // Fail throws, so the code after a call to this never runs with an empty result.
    auto unknown = [&] { Fail(path, "unknown control '" + std::string(control) + "'"); };

    if (EqualsIgnoreCase(layout, "Pointer")) {
        const PointerNamed* named = nullptr;
        for (const PointerNamed& entry : kPointerControls) {
            if (EqualsIgnoreCase(entry.name, control)) named = &entry;
        }
        if (named == nullptr) unknown();
        // The mouse control comes first in the result, then its touch screen counterpart.
        controls.push_back({DeviceKind::Mouse, named->mouseId, named->type});
        controls.push_back({DeviceKind::Touchscreen, named->touchscreenId, named->type});
    } else if (EqualsIgnoreCase(layout, "Mouse")) {
        const std::optional<Named> named = Find(kMouseControls, control);
        if (!named) unknown();
        controls.push_back({DeviceKind::Mouse, named->id, named->type});
    } else if (EqualsIgnoreCase(layout, "Touchscreen")) {
        std::optional<Named> named = Find(kTouchscreenControls, control);
        // Fixed names are tried first; only a name missing from the table is read as a numbered
        // slot.
        if (!named) named = FindTouchSlot(control);
        if (!named) unknown();
        controls.push_back({DeviceKind::Touchscreen, named->id, named->type});
    } else if (EqualsIgnoreCase(layout, "Keyboard")) {
        if (const std::optional<Named> named = Find(kKeyboardSynthetic, control)) {
            controls.push_back({DeviceKind::Keyboard, named->id, named->type});
        } else if (const std::optional<Key> key = KeyFromControlName(control)) {
            controls.push_back({DeviceKind::Keyboard, static_cast<int>(*key), ControlType::Button});
        } else {
            unknown();
        }
    }
    // Any other layout is a device this engine does not have: no controls.
    return controls;
}

// The inverse of resolution for a single control. The first table entry with the id gives the
// name, and a control resolved from a "<Pointer>" path is shown under its actual device.
std::string ControlDisplayPath(const ControlRef& control) {
    switch (control.device) {
        case DeviceKind::Mouse:
            for (const Named& entry : kMouseControls) {
                if (entry.id == control.id) return "<Mouse>/" + std::string(entry.name);
            }
            break;
        case DeviceKind::Touchscreen:
            for (const Named& entry : kTouchscreenControls) {
                if (entry.id == control.id) return "<Touchscreen>/" + std::string(entry.name);
            }
            if (control.id >= Touchscreen::kTouchBase) {
                // Undoes the slot numbering: an offset of 7 gives slot 3 with remainder 1, so
                // "<Touchscreen>/touch3/press".
                const int slot = (control.id - Touchscreen::kTouchBase) / 2;
                const bool press = (control.id - Touchscreen::kTouchBase) % 2 == 1;
                return "<Touchscreen>/touch" + std::to_string(slot) +
                       (press ? "/press" : "/position");
            }
            break;
        case DeviceKind::Keyboard:
            for (const Named& entry : kKeyboardSynthetic) {
                if (entry.id == control.id) return "<Keyboard>/" + std::string(entry.name);
            }
            // Synthetic ids were matched above; what remains must lie strictly between 0 and
            // kKeyCount before it is cast to a Key, else the result is "<unknown>".
            if (control.id > 0 && control.id < kKeyCount) {
                return "<Keyboard>/" + std::string(KeyControlName(static_cast<Key>(control.id)));
            }
            break;
    }
    return "<unknown>";
}

}  // namespace Eng::Input
