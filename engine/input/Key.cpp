/*
 * Converts between keys and their names by position in the enum, so the table and the offsets
 * below rely on the order of Key.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {
namespace {

// Must list the keys before Key::A in enum order, since KeyName indexes it directly.
constexpr std::array<const char*, 13> kNamed = {
    "Space",   "Enter",     "Escape",    "Tab",        "Backspace",   "LeftArrow",   "RightArrow",
    "UpArrow", "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl"};
constexpr int kFirstLetter = static_cast<int>(Key::A);
constexpr int kFirstDigit = static_cast<int>(Key::Alpha0);
constexpr int kFirstFunction = static_cast<int>(Key::F1);

} // namespace

std::string KeyName(Key key) {
    const int index = static_cast<int>(key);
    if (index < kFirstLetter) {
        return kNamed[static_cast<std::size_t>(index)];
    }
    if (index < kFirstDigit) {
        // Key::C is 15 and Key::A is 13, so 'A' + 2 gives "C".
        return std::string(1, static_cast<char>('A' + index - kFirstLetter));
    }
    if (index < kFirstFunction) {
        return "Alpha" + std::string(1, static_cast<char>('0' + index - kFirstDigit));
    }
    return "F" + std::to_string(index - kFirstFunction + 1);
}

// Compares against KeyName for each key, so both directions agree; case matters, and an unmatched
// name gives nullopt.
std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (KeyName(static_cast<Key>(i)) == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

} // namespace engine
