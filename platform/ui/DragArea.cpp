/*
 * Tracks the pointers held on the area and forwards their events to callbacks. A pointer enters
 * pointers_ on down and leaves on up or cancel; moves and ups of pointers not in the list are
 * dropped, so each reported up follows a down.
 */
#include "ui/DragArea.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "src/WidgetDump.h"

namespace tg {

namespace {
void Fire(const std::vector<std::function<void(const PointerEvent&)>>& list, const PointerEvent& e) {
    const auto copy = list;
    for (const auto& fn : copy)
        if (fn) fn(e);
}
}  // namespace

DragArea::DragArea(const DragAreaDef& def) : Widget(def.raycastTarget), def_(def) {}

bool DragArea::Holds(int pointer) const {
    return std::find(pointers_.begin(), pointers_.end(), pointer) != pointers_.end();
}

void DragArea::Drop(int pointer) {
    std::erase(pointers_, pointer);
}

void DragArea::OnPointerDown(const PointerEvent& e) {
    // interactable is tested only here, so a pointer already held keeps reporting drags and its up
    // after the area is disabled.
    if (!def_.interactable || Holds(e.pointerId)) return;
    pointers_.push_back(e.pointerId);
    Fire(onPointerDown, e);
}

void DragArea::OnPointerMove(const PointerEvent& e) {
    if (Holds(e.pointerId)) Fire(onDrag, e);
}

void DragArea::OnPointerUp(const PointerEvent& e, bool) {
    if (!Holds(e.pointerId)) return;
    // Dropped before the callbacks run, so pointers() no longer includes it there.
    Drop(e.pointerId);
    Fire(onPointerUp, e);
}

void DragArea::OnPointerCancel(const PointerEvent& e) {
    OnPointerUp(e, false);
}

void DragArea::DumpFields(nlohmann::json& w) const {
    w["interactable"] = def_.interactable;
    w["pointers"] = pointers_;
}

}  // namespace tg
