// An axis-aligned rectangle of the interface. The same type serves two spaces:
//   canvas space: reference units (the 1280 x 720 design canvas, scaled), origin at the bottom left, y up;
//                 (x, y) is the bottom-left corner;
//   screen space: window pixels, origin at the top left, y down; (x, y) is the top-left corner.
// Width and height are never negative for rects made by the interface module.
#pragma once

#include "runtime/Math.h"

namespace tg {

struct UiRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool empty() const { return !(width > 0.f) || !(height > 0.f); }
    // Edges included on the low side, excluded on the high side, so two rects that share an edge never
    // both take a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    static UiRect FromMinMax(Vec2 a, Vec2 b) {
        const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace tg
