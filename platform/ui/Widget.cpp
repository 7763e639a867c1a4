/*
 * Supplies what widgets have in common: the frame comes from the object's RectTransform, UiScreen
 * turns its rect into window pixels, and the default hit test uses that same canvas rect. The
 * state dump writes the shared fields before DumpFields adds the widget's own.
 */
#include "ui/Widget.h"

#include <nlohmann/json.hpp>

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "src/WidgetDump.h"
#include "ui/RectTransform.h"
#include "ui/UISystem.h"
#include "ui/UiScreen.h"

namespace tg {

bool Widget::shown() const {
    // An object that is no longer alive is not asked for its active state.
    return gameObject().alive() && gameObject().activeInHierarchy();
}

UiFrame Widget::Frame() const {
    return RectTransform::FrameOf(gameObject());
}

UiRect Widget::ScreenRect() const {
    return UiScreen::Of(world()).CanvasRectToScreen(CanvasRect());
}

bool Widget::HitTest(const UiFrame& frame, Vec2 canvasPoint) const {
    return frame.CanvasRect().Contains(canvasPoint);
}

UISystem& Widget::ui() const {
    return world().GetSystem<UISystem>();
}

void Widget::DumpState(nlohmann::json& entry) const {
    nlohmann::json& w = ui::WidgetEntry(entry, kind(), kindRank());
    w["shown"] = shown();
    ui::PutRect(w, "rect", ScreenRect());
    DumpFields(w);
}

}  // namespace tg
