/*
 * Pure functions from pointer offset to input and from input to handle position; they keep no
 * state.
 */
#include "ui/JoystickMath.h"

#include <cmath>

namespace tg {

namespace {
float SignOf(float v) {
    return v > 0.f ? 1.f : (v < 0.f ? -1.f : 0.f);
}
}  // namespace

Vec2 JoystickInput(Vec2 offset, float radius, const JoystickSettings& settings) {
    // Written as a negated comparison so that a NaN radius is rejected too.
    if (!(radius > 0.f) || !std::isfinite(radius) || !std::isfinite(offset.x) || !std::isfinite(offset.y))
        return Vec2(0.f);
    Vec2 input = offset / radius;
    if (settings.axis == JoystickAxis::Horizontal) input.y = 0.f;
    if (settings.axis == JoystickAxis::Vertical) input.x = 0.f;
    const float length = glm::length(input);
    if (!std::isfinite(length)) return Vec2(0.f);
    // An offset of (90, 120) at radius 100 has length 1.5 and becomes (0.6, 0.8), which keeps its
    // direction.
    if (length > 1.f) input /= length;
    if (length < settings.deadZone) return Vec2(0.f);
    if (settings.snap) input = {SignOf(input.x), SignOf(input.y)};
    return input;
}

Vec2 JoystickHandlePosition(Vec2 input, float radius, float handleRange) {
    return input * radius * handleRange;
}

}  // namespace tg
