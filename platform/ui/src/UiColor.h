// Colour arithmetic of the interface (private to the module).
#pragma once

#include "runtime/Math.h"

namespace tg::ui {

inline Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace tg::ui
