// Keyboard key codes and their control names as written in action-map binding paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Eng::Input {

// Physical keys the keyboard device knows. The platform maps its own key codes onto these;
// keys it cannot map are dropped at the platform, never fed as a wrong key.
enum class Key {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, LeftMeta, RightMeta,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash,
    Backslash, Backquote,
    Count  // number of key codes, not a key
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The control name of a key in binding paths ("a", "digit1", "f5", "leftCtrl", "space").
std::string_view KeyControlName(Key key);

// The key's name as people read it ("F", "Digit1", "LeftCtrl").
std::string KeyName(Key key);

// The key of a control name, compared without regard to case; none for unknown names.
std::optional<Key> KeyFromControlName(std::string_view name);

}  // namespace Eng::Input
