// One pointer event as a widget receives it. Pointer 0 is the mouse; each touching finger is its own
// pointer (1, 2, ...); automation uses pointers from 100 up.
#pragma once

#include "runtime/Math.h"

namespace tg {

inline constexpr int kMousePointer = 0;
inline constexpr int kFirstAutomationPointer = 100;
// The pointer a game controller moves (app/DesktopInput.h).
inline constexpr int kControllerPointer = 90;

struct PointerEvent {
    int pointerId = kMousePointer;
    Vec2 screen{0.f};       // pixels, origin top left, y down
    Vec2 canvas{0.f};       // reference units, canvas space (origin bottom left, y up)
    Vec2 delta{0.f};        // screen pixels moved since this pointer's previous event
    Vec2 pressScreen{0.f};  // where this pointer went down, screen pixels
};

}  // namespace tg
