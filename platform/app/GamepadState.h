// What a game controller shows in one frame, in the common layout (a south face button A, east B,
// west X, north Y, two sticks, two analogue triggers, shoulders, a d-pad, Back and Start).
#pragma once

#include <cstdint>

#include "runtime/Math.h"

namespace tg {

enum class GamepadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

struct GamepadState {
    bool connected = false;
    Vec2 leftStick{0.f};       // each axis -1..1; x to the right, y downwards
    Vec2 rightStick{0.f};      // the same
    float leftTrigger = 0.f;   // 0 released .. 1 pulled fully
    float rightTrigger = 0.f;  // the same
    uint32_t buttons = 0;      // bit (1 << GamepadButton) while held

    bool Held(GamepadButton b) const { return (buttons >> unsigned(b)) & 1u; }
    void Set(GamepadButton b, bool held) {
        const uint32_t bit = 1u << unsigned(b);
        buttons = held ? (buttons | bit) : (buttons & ~bit);
    }
};

}  // namespace tg
