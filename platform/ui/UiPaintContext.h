// What a widget needs while it paints: the window, the interface system (text measuring, focus) and the
// game time (caret blinking).
#pragma once

#include "ui/UiScreen.h"

namespace tg {

class UISystem;

struct UiPaintContext {
    UiScreen screen;
    UISystem& ui;
    double time = 0.0;
};

}  // namespace tg
