// Control names of the keyboard keys.
#include "engine/input/Key.h"

#include <array>

#include "engine/input/ControlPath.h"

namespace Eng::Input {

namespace {

// Translates between key codes and control names through one table indexed by the numeric key
// value. The names must therefore stand in the exact order of the Key enum: one left out would
// shift every later name and leave an empty one at the end. Code to name is a direct lookup, name
// to code a linear search.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "none",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "digit0", "digit1", "digit2", "digit3", "digit4",
    "digit5", "digit6", "digit7", "digit8", "digit9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "space", "enter", "escape", "tab", "backspace", "delete", "insert", "home", "end",
    "pageUp", "pageDown",
    "leftArrow", "rightArrow", "upArrow", "downArrow",
    "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt",
    "leftMeta", "rightMeta",
    "minus", "equals", "leftBracket", "rightBracket", "semicolon", "quote", "comma", "period",
    "slash", "backslash", "backquote",
};

}  // namespace

std::string_view KeyControlName(Key key) {
    const int index = static_cast<int>(key);
    // Key::Count and values cast from outside the enum would index past the table.
    if (index < 0 || index >= kKeyCount) return "none";
    return kNames[static_cast<std::size_t>(index)];
}

std::string KeyName(Key key) {
    std::string name(KeyControlName(key));
    // Only the first letter changes, so "leftCtrl" becomes "LeftCtrl" and "f5" becomes "F5".
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

std::optional<Key> KeyFromControlName(std::string_view name) {
    // Digits are also accepted bare ("<Keyboard>/1"), as key paths are often written.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        // Relies on the digit keys being consecutive in the enum: '7' - '0' is 7, seven past
        // Digit0, which is Digit7.
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
    }
    // Starting at 1 makes "none" an unknown name instead of a key.
    for (int i = 1; i < kKeyCount; ++i) {
        if (EqualsIgnoreCase(kNames[static_cast<std::size_t>(i)], name)) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace Eng::Input
