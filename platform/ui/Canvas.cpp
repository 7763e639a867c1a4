/*
 * Keeps the canvas registered with UISystem while it is active, removing it on deactivation or
 * detach, and reports its sort order and screen rect in state dumps.
 */
#include "ui/Canvas.h"

#include <nlohmann/json.hpp>

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "src/WidgetDump.h"
#include "ui/UISystem.h"
#include "ui/UiScreen.h"

namespace tg {

// Removal looks the system up with FindSystem and skips the call when there is none.
void Canvas::OnActivated(bool active) {
    if (active)
        world().GetSystem<UISystem>().AddCanvas(*this);
    else if (UISystem* ui = world().FindSystem<UISystem>())
        ui->RemoveCanvas(*this);
}

void Canvas::OnDetached() {
    if (UISystem* ui = world().FindSystem<UISystem>()) ui->RemoveCanvas(*this);
}

void Canvas::DumpState(nlohmann::json& entry) const {
    nlohmann::json& w = ui::WidgetEntry(entry, "canvas", 1);
    w["shown"] = gameObject().activeInHierarchy();
    w["sortOrder"] = def_.sortOrder;
    ui::PutRect(w, "rect", UiScreen::Of(world()).screenRect());
}

}  // namespace tg
