// Key names, kept apart from the window so that the script parser can check them without SDL.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "render/WindowEvent.h"

namespace tg {

// The table is indexed by the enumerator's value, so its order must match Key's: entry 16 is "A".
// A key added in the middle of one needs its name at the same place in the other, or every later
// name shifts.
const char* KeyName(Key key) {
    static const char* const names[] = {
        "Unknown",   "Escape",  "Enter",    "Backspace", "Tab",   "Space",     "Delete",     "Insert",
        "Home",      "End",     "PageUp",   "PageDown",  "Left",  "Right",     "Up",         "Down",
        "A",         "B",       "C",        "D",         "E",     "F",         "G",          "H",
        "I",         "J",       "K",        "L",         "M",     "N",         "O",          "P",
        "Q",         "R",       "S",        "T",         "U",     "V",         "W",          "X",
        "Y",         "Z",       "0",        "1",         "2",     "3",         "4",          "5",
        "6",         "7",       "8",        "9",         "F1",    "F2",        "F3",         "F4",
        "F5",        "F6",      "F7",       "F8",        "F9",    "F10",       "F11",        "F12",
        "Minus",     "Equals",  "Comma",    "Period",    "Slash", "LeftShift", "RightShift", "LeftCtrl",
        "RightCtrl", "LeftAlt", "RightAlt", "Back"};
    // Being unsigned, a negative value becomes a huge index and the one bound check below covers
    // both ends.
    const size_t i = size_t(key);
    return i < std::size(names) ? names[i] : "Unknown";
}

// Ignores case and tries the alternative spellings before KeyName's own table. An empty or
// unmatched name gives nullopt.
std::optional<Key> KeyFromName(std::string_view name) {
    // The sizes are compared first because std::equal reads as many characters of `other` as
    // `name` has.
    const auto same = [name](std::string_view other) {
        return name.size() == other.size() &&
               std::equal(name.begin(), name.end(), other.begin(), [](char a, char b) {
                   // std::tolower is undefined for negative values other than EOF, which a plain
                   // char above 0x7f can be.
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    // Spellings that differ from KeyName's. The way back is not always the same text: "Keypad
    // Enter" gives Key::Enter, whose name is "Enter".
    static const std::pair<const char*, Key> sdlNames[] = {{"Return", Key::Enter},
                                                           {"Keypad Enter", Key::Enter},
                                                           {"Page Up", Key::PageUp},
                                                           {"Page Down", Key::PageDown},
                                                           {"Left Shift", Key::LeftShift},
                                                           {"Right Shift", Key::RightShift},
                                                           {"Left Ctrl", Key::LeftCtrl},
                                                           {"Right Ctrl", Key::RightCtrl},
                                                           {"Left Alt", Key::LeftAlt},
                                                           {"Right Alt", Key::RightAlt},
                                                           {"AC Back", Key::Back},
                                                           {"-", Key::Minus},
                                                           {"=", Key::Equals},
                                                           {",", Key::Comma},
                                                           {".", Key::Period},
                                                           {"/", Key::Slash}};
    for (const auto& [n, key] : sdlNames)
        if (same(n)) return key;
    // Starts past Unknown, so the text "Unknown" is refused like any other unmatched name. Back is
    // the upper bound: a key placed after it in the enum is found here only if this bound moves
    // too.
    for (int k = int(Key::Unknown) + 1; k <= int(Key::Back); ++k)
        if (same(KeyName(Key(k)))) return Key(k);
    return std::nullopt;
}

}  // namespace tg
