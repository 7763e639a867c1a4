// Where an object of the interface tree sits: its rect in its own layout units (reference units before
// the scale of the object and its ancestors) and the mapping from those units to canvas space.
// canvas point = origin + scale * layout point.
#pragma once

#include "runtime/Math.h"
#include "ui/UiRect.h"

namespace tg {

struct UiFrame {
    Vec2 origin{0.f};
    Vec2 scale{1.f};
    UiRect layout;

    Vec2 ToCanvas(Vec2 layoutPoint) const { return origin + scale * layoutPoint; }
    // Inverse of ToCanvas; an axis scaled to zero maps everything to the rect's centre on that axis.
    Vec2 ToLayout(Vec2 canvasPoint) const {
        const Vec2 d = canvasPoint - origin;
        const Vec2 c = layout.center();
        return {scale.x != 0.f ? d.x / scale.x : c.x, scale.y != 0.f ? d.y / scale.y : c.y};
    }
    UiRect CanvasRect() const { return UiRect::FromMinMax(ToCanvas(layout.min()), ToCanvas(layout.max())); }
};

}  // namespace tg
