// The ring a widget under the keyboard's focus (or a button under the mouse) is painted with: a copy of
// its shape, `out` pixels larger on every side and plain, drawn just before the shape itself.
#pragma once

#include "ui/UiPainter.h"

namespace tg::ui {

inline constexpr Color kFocusRing{1.f, 0.84f, 0.2f, 1.f};
inline constexpr Color kHoverRing{1.f, 1.f, 1.f, 0.6f};
inline constexpr float kFocusRingWidth = 4.f;  // reference units
inline constexpr float kHoverRingWidth = 2.f;

inline void DrawRing(UiPainter& painter, const UiRectDraw& shape, float out, Color color) {
    UiRectDraw ring = shape;
    ring.rect = {shape.rect.x - out, shape.rect.y - out, shape.rect.width + 2.f * out,
                 shape.rect.height + 2.f * out};
    ring.cornerRadius = shape.cornerRadius > 0.f ? shape.cornerRadius + out : 0.f;
    ring.color = color;
    ring.picture = {};
    painter.DrawRect(ring);
}

}  // namespace tg::ui
