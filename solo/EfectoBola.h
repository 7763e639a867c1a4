// Side spin in the single-player mode: for the first 1.5 s after a strike with spin, every physics step
// the struck ball's spin is doubled and then turned about the ball's own up axis by the spin value
// (the joystick's horizontal axis, -1 to 1), so the ball bends off its line. The match's balls and the
// computer's simulated ones spin by this same rule.
#pragma once

#include "runtime/Math.h"

namespace efecto {

// Seconds of game time a strike's spin lasts.
inline constexpr double kDuracion = 1.5;

// The spin of the struck ball after one physics step, from its spin before it (rad/s), its up axis and
// the spin value; the body's angular-speed limit then caps it.
inline tg::Vec3 Giro(tg::Vec3 angular, tg::Vec3 arriba, float valor) {
    return angular * 2.f + arriba * valor * 1000.f;
}

}  // namespace efecto
