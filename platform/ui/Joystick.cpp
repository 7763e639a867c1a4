/*
 * Turns pointer positions into a steering input and moves the handle to match. Press and move both
 * end in Steer, which converts the pointer to the joystick's layout units, runs JoystickInput,
 * stores the result in input_, then places the handle and calls the listeners. pointer_ holds the
 * id of the one pointer that steers, or -1, and events of other pointers leave the state alone.
 */
#include "ui/Joystick.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "runtime/GameObject.h"
#include "src/WidgetDump.h"
#include "ui/RectTransform.h"
#include "ui/UiScreen.h"

namespace tg {

Joystick::Joystick(const JoystickDef& def) : Widget(true), def_(def) {}

// Read from the current layout on each call when no radius is set, so it follows a resize: a 200
// by 120 rect gives 60.
float Joystick::radius() const {
    if (def_.radius > 0.f) return def_.radius;
    const UiRect r = Frame().layout;
    return 0.5f * std::min(r.width, r.height);
}

RectTransform* Joystick::handle() const {
    // The cached handle is reused only while it is still below this object; after a reparent or
    // removal it is searched again by name.
    if (RectTransform* h = handle_.get(); h && h->gameObject().IsDescendantOf(gameObject())) return h;
    handle_.Reset();
    if (GameObject* o = gameObject().FindDescendant(def_.handleName))
        handle_.Reset(o->GetComponent<RectTransform>());
    return handle_.get();
}

void Joystick::PlaceHandle() {
    if (RectTransform* h = handle())
        h->SetAnchoredPosition(JoystickHandlePosition(input_, radius(), def_.handleRange));
}

void Joystick::Reset() {
    input_ = Vec2(0.f);
    PlaceHandle();
}

Vec2 Joystick::ScreenPointForInput(Vec2 input) const {
    const UiFrame f = Frame();
    return UiScreen::Of(world()).CanvasToScreen(f.ToCanvas(f.layout.center() + input * radius()));
}

void Joystick::Steer(const PointerEvent& e) {
    const UiFrame f = Frame();
    const Vec2 offset = f.ToLayout(e.canvas) - f.layout.center();
    input_ = JoystickInput(offset, radius(), JoystickSettings{def_.deadZone, def_.axis, def_.snap});
    PlaceHandle();
    // Iterates over a copy, so a listener may add or remove entries in onDrag while it is being
    // called.
    const auto copy = onDrag;
    for (const auto& fn : copy)
        if (fn) fn(input_);
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    // The first pointer keeps the joystick until it is lifted or cancelled; a second finger is
    // ignored.
    if (!def_.interactable || held()) return;
    pointer_ = e.pointerId;
    Steer(e);
}

void Joystick::OnPointerMove(const PointerEvent& e) {
    if (e.pointerId == pointer_ && def_.interactable) Steer(e);
}

// Letting go leaves the input and the handle where they are; only Reset() centres them.
void Joystick::OnPointerUp(const PointerEvent& e, bool) {
    if (e.pointerId == pointer_) pointer_ = -1;
}

void Joystick::OnPointerCancel(const PointerEvent& e) {
    if (e.pointerId == pointer_) pointer_ = -1;
}

void Joystick::DumpFields(nlohmann::json& w) const {
    w["interactable"] = def_.interactable;
    ui::PutVec2(w, "value", input_);
    w["held"] = held();
}

}  // namespace tg
