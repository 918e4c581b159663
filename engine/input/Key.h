// Keyboard keys the engine reads, with the names replay files use for them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key {
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

inline constexpr int kKeyCount = static_cast<int>(Key::F12) + 1;

// "Space", "LeftArrow", "A", "Alpha0", "F1", ...
std::string KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

} // namespace engine
