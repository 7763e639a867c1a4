// Small helpers shared by the interface system and its automation.
#pragma once

#include <cmath>

#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "ui/Widget.h"

namespace tg::ui {

inline bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The widgets of an object, in component order, until `fn` returns true. Only for walks that run no
// callbacks.
template <class Fn>
void ForEachWidget(const GameObject& o, Fn&& fn) {
    for (const auto& c : o.components())
        if (auto* w = dynamic_cast<Widget*>(c.get()))
            if (fn(*w)) return;
}

}  // namespace tg::ui
