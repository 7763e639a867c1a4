// The spin joystick's maths, free of any scene so it can be checked on its own.
//   input  = offset of the pointer from the joystick's centre / radius, restricted to the joystick's
//            axis, limited to length 1, zero when its length is below the dead zone, then with snapping
//            each axis becomes -1, 0 or 1 by its sign;
//   handle = input * radius * handleRange (the handle's anchored position, reference units).
#pragma once

#include <cstdint>

#include "runtime/Math.h"

namespace tg {

enum class JoystickAxis : uint8_t { Both, Horizontal, Vertical };

struct JoystickSettings {
    float deadZone = 0.f;  // input length below which the input is zero, 0..1
    JoystickAxis axis = JoystickAxis::Both;
    bool snap = false;
};

// Input for a pointer `offset` (reference units) from the centre of a joystick of `radius`. A radius
// that is not positive, or an offset that is not finite, gives zero.
Vec2 JoystickInput(Vec2 offset, float radius, const JoystickSettings& settings);

// Anchored position of the handle for an input.
Vec2 JoystickHandlePosition(Vec2 input, float radius, float handleRange);

}  // namespace tg
