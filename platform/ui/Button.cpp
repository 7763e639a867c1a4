/*
 * Turns pointer events into press, release and click callbacks. OnPointerDown records the pointer
 * that owns the press in pressPointer_, and move, up and cancel events from other pointers are
 * ignored until EndPress resets it to -1. tint() derives the colour from that same state on
 * request, so no event has to update it.
 */
#include "ui/Button.h"

#include <nlohmann/json.hpp>

#include "runtime/Behaviour.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "src/WidgetDump.h"
#include "ui/Text.h"

namespace tg {

namespace {
// Runs a copy of the list, so callbacks may add or remove callbacks (or hide the button) safely.
void Fire(const std::vector<std::function<void()>>& list) {
    const std::vector<std::function<void()>> copy = list;
    for (const auto& fn : copy)
        if (fn) fn();
}
}  // namespace

Button::Button(const ButtonDef& def) : Widget(true), def_(def) {}

void Button::SetColors(Color normal, Color pressed, Color disabled) {
    def_.normalColor = normal;
    def_.pressedColor = pressed;
    def_.disabledColor = disabled;
}

Color Button::tint() const {
    if (!def_.interactable) return def_.disabledColor;
    if (pressed() && over_) return def_.pressedColor;
    return def_.normalColor;
}

const Text* Button::label() const {
    return gameObject().GetComponentInChildren<Text>();
}

void Button::AddClickCall(Behaviour& target, std::string method) {
    // Holds a Ref instead of the reference, so a click after the target is gone does nothing.
    onClick.push_back([ref = Ref<Behaviour>(target), method = std::move(method)] {
        if (Behaviour* b = ref.get()) b->CallMethod(method);
    });
}

void Button::OnPointerDown(const PointerEvent& e) {
    if (!def_.interactable || pressed()) return;
    pressPointer_ = e.pointerId;
    over_ = true;
    Fire(onPress);
}

void Button::OnPointerMove(const PointerEvent& e) {
    if (e.pointerId != pressPointer_) return;
    // over_ only drives the tint; the click relies on the flag passed to OnPointerUp.
    over_ = ScreenRect().Contains(e.screen);
}

void Button::OnPointerUp(const PointerEvent& e, bool over) {
    if (e.pointerId != pressPointer_) return;
    // The state is reset first, so callbacks see pressed() as false.
    EndPress();
    Fire(onRelease);
    // interactable is read after onRelease has run, so a release callback that disables the button
    // stops the click.
    if (over && def_.interactable) Fire(onClick);
}

void Button::OnPointerCancel(const PointerEvent& e) {
    if (e.pointerId != pressPointer_) return;
    EndPress();
    Fire(onRelease);
}

void Button::EndPress() {
    pressPointer_ = -1;
    over_ = false;
}

void Button::DumpFields(nlohmann::json& w) const {
    w["interactable"] = def_.interactable;
    w["pressed"] = pressed();
    if (!w.contains("text"))
        if (const Text* t = label()) w["text"] = t->text();
}

}  // namespace tg
