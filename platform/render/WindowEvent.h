// Input and window events as plain values: the window turns the platform's events into these, and the
// program forwards them to the game. Positions are in window pixels, origin at the top left, y down.
// Pointer 0 is the mouse; touch fingers are pointers 1, 2, ... in the order they touch down (a lifted
// finger's number is reused by the next finger).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Math.h"

namespace tg {

enum class Key : uint8_t {
    Unknown,
    Escape,
    Enter,
    Backspace,
    Tab,
    Space,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Left,
    Right,
    Up,
    Down,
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
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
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
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Back,  // the system back button (mobile)
};

// Held modifier keys, OR-ed into WindowEvent::modifiers.
enum KeyModifier : uint8_t { kModShift = 1, kModCtrl = 2, kModAlt = 4 };

enum class WindowEventType : uint8_t {
    Quit,    // the window was closed
    Resize,  // new size in width / height (pixels)
    FocusLost,
    FocusGained,
    KeyDown,  // key, repeat, modifiers
    KeyUp,
    TextInput,    // text: UTF-8 typed text (after any input method)
    TextEditing,  // text: the input method's composition; editStart / editLength select in it
    PointerDown,  // pointer, button (mouse: 1 left, 2 middle, 3 right; touch: 1), position
    PointerMove,
    PointerUp,
    Wheel,    // wheel: scroll amount (x right, y away from the user), position of the mouse
    Exposed,  // the window's picture was lost (uncovered, restored) and must be drawn again
};

struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    Key key = Key::Unknown;
    bool repeat = false;
    uint8_t modifiers = 0;
    int pointer = 0;
    int button = 0;
    Vec2 position{0.f};
    Vec2 wheel{0.f};
    int width = 0;
    int height = 0;
    std::string text;
    int editStart = 0;
    int editLength = 0;
};

const char* KeyName(Key key);
// The key with that name, in any case: the names above, or the names SDL gives them ("Return",
// "Space", "Left Shift", "Keypad Enter"); nullopt for any other word.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace tg
