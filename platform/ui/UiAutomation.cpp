/*
 * Plays user input on the interface from code. Apart from Release, an action on an object picks
 * its widget, checks it with Reachable, asks CoverError what a press would hit, then queues events
 * on the UISystem and dispatches them before returning. Cover is judged before the events, because
 * handlers may change the tree, but reported after them, so a failed result can still mean that
 * input was delivered. The overloads that take a name resolve it and hand over to the object
 * versions. Between calls, pressed_ links a Press to its Release and nextPointer_ supplies the
 * finger ids.
 */
#include "ui/UiAutomation.h"

#include <cmath>
#include <cstdio>

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "src/WidgetWalk.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Joystick.h"
#include "ui/Slider.h"
#include "ui/UISystem.h"
#include "ui/Widget.h"

namespace tg {

namespace {

using ui::Finite;
using ui::ForEachWidget;

const std::string& Named(const GameObject& o) {
    return o.name();
}

}  // namespace

UiAutomation::UiAutomation(World& world) : System(world) {}

UiAutomation& UiAutomation::Of(World& world) {
    return world.GetSystem<UiAutomation>();
}

UISystem& UiAutomation::ui() const {
    return world().GetSystem<UISystem>();
}

// The world's own lookup decides the result. The scan after it only picks the message, telling a
// live but hidden object from a name that nothing has. `out` is null whenever this fails.
AutomationResult UiAutomation::Find(std::string_view name, GameObject*& out) const {
    out = world().Find(name);
    if (out) return AutomationResult::Ok();
    for (GameObject* o : world().objects())
        if (o->alive() && o->name() == name)
            return AutomationResult::Fail(std::string(name) + " is not shown");
    return AutomationResult::Fail("no active object named " + std::string(name));
}

// The order of the checks matters: the widget is tested for null before its rect is read, so
// callers can pass a GetComponent result straight in and dereference it after an Ok.
AutomationResult UiAutomation::Reachable(const GameObject& object, const Widget* widget,
                                         const char* what) const {
    if (!object.alive() || !object.activeInHierarchy())
        return AutomationResult::Fail(Named(object) + " is not shown");
    if (!widget) return AutomationResult::Fail(Named(object) + " has no " + what);
    const UiRect r = widget->ScreenRect();
    if (r.empty()) return AutomationResult::Fail(Named(object) + " has an empty rect");
    // Only the centre has to be on the screen, so a widget that is partly cut off still passes.
    // Contains excludes the high edge: on a screen spanning x = 0 to 1280, a centre at 1280 fails.
    if (!ui().screen().screenRect().Contains(r.center()))
        return AutomationResult::Fail(Named(object) + " is off the screen");
    return AutomationResult::Ok();
}

// Call it before dispatching, while the tree is still as the finger would find it. The comparison
// uses the handler of the hit, while the message names the object that was hit.
std::string UiAutomation::CoverError(const GameObject& object, const Widget& widget, Vec2 screenPoint) const {
    const UiHit hit = ui().HitTest(screenPoint);
    if (hit.handler == &widget) return {};
    if (!hit) return Named(object) + " does not take pointers at its centre";
    return Named(object) + " is covered by " + Named(*hit.object);
}

// Skips ids that are still down, such as one held by an unreleased Press, so two fingers never
// share an id. The counter wraps after 10000 ids: handing out kFirstAutomationPointer + 9999 sets
// the next one back to kFirstAutomationPointer.
int UiAutomation::NewPointer() {
    int id = nextPointer_;
    while (ui().IsPointerDown(id)) ++id;
    nextPointer_ = id + 1 < kFirstAutomationPointer + 10000 ? id + 1 : kFirstAutomationPointer;
    return id;
}

// Queues the whole gesture, then dispatches it once. Going from x = 0 to x = 100, the moves land
// on 20, 40, 60, 80 and 100, so the lift adds no travel of its own. Without `lift` the pointer
// stays down.
void UiAutomation::Stroke(int pointer, Vec2 from, Vec2 to, bool lift) {
    constexpr int kSteps = 5;
    ui().PushPointerDown(pointer, from);
    for (int i = 1; i <= kSteps; ++i)
        ui().PushPointerMove(pointer, from + (to - from) * (float(i) / float(kSteps)));
    if (lift) ui().PushPointerUp(pointer, to);
    ui().DispatchPending();
}

// A Button wins over an InputField on the same object. With neither, target is null and Reachable
// fails before it is dereferenced; past that check, a null button means that field is set.
AutomationResult UiAutomation::Click(GameObject& object) {
    Button* button = object.GetComponent<Button>();
    InputField* field = button ? nullptr : object.GetComponent<InputField>();
    Widget* target = button ? static_cast<Widget*>(button) : field;
    if (auto r = Reachable(object, target, "button"); !r.ok) return r;
    const Vec2 p = target->ScreenCenter();
    const std::string covered = CoverError(object, *target, p);
    // Judged before the click: the click itself may switch the button off (the strike button does).
    const bool interactable = button ? button->interactable() : field->interactable();
    const int id = NewPointer();
    ui().PushPointerDown(id, p);
    ui().PushPointerUp(id, p);
    ui().DispatchPending();
    if (!covered.empty()) return AutomationResult::Fail(covered);
    if (!interactable) return AutomationResult::Fail(Named(object) + " is not interactable");
    return AutomationResult::Ok();
}

AutomationResult UiAutomation::Press(GameObject& object) {
    Button* button = object.GetComponent<Button>();
    if (auto r = Reachable(object, button, "button"); !r.ok) return r;
    // Only a pointer that is still down blocks a second press. An entry whose pointer has since
    // gone up is overwritten below.
    if (auto it = pressed_.find(object.serial()); it != pressed_.end() && ui().IsPointerDown(it->second))
        return AutomationResult::Fail(Named(object) + " is already pressed");
    const Vec2 p = button->ScreenCenter();
    const std::string covered = CoverError(object, *button, p);
    const bool interactable = button->interactable();
    const int id = NewPointer();
    // Recorded even if the press turns out to be covered or the button not interactable: the
    // finger is down in those cases too, and Release needs the id to lift it.
    pressed_[object.serial()] = id;
    ui().PushPointerDown(id, p);
    ui().DispatchPending();
    if (!covered.empty()) return AutomationResult::Fail(covered);
    if (!interactable) return AutomationResult::Fail(Named(object) + " is not interactable");
    return AutomationResult::Ok();
}

AutomationResult UiAutomation::Release(GameObject& object) {
    auto it = pressed_.find(object.serial());
    // Having an entry is not enough, since the pointer may have ended some other way. Such a stale
    // entry is dropped here and the call fails without sending anything.
    if (it == pressed_.end() || !ui().IsPointerDown(it->second)) {
        if (it != pressed_.end()) pressed_.erase(it);
        if (!object.GetComponent<Button>()) return AutomationResult::Fail(Named(object) + " has no button");
        return AutomationResult::Fail(Named(object) + " is not pressed");
    }
    const int id = it->second;
    // The id is copied first because erasing invalidates the iterator. Erasing before the dispatch
    // means a handler that presses this object again does not meet the old entry.
    pressed_.erase(it);
    // Lift where the press is now (the button may have moved or been hidden meanwhile).
    Vec2 p = ui().PointerPosition(id);
    if (object.alive() && object.activeInHierarchy()) p = ui().ScreenPointOf(object);
    ui().PushPointerUp(id, p);
    ui().DispatchPending();
    return AutomationResult::Ok();
}

AutomationResult UiAutomation::Drag(GameObject& object, Vec2 toReference) {
    // A NaN or infinite target would spread into the moves of the stroke, so it is refused before
    // anything is queued.
    if (!Finite(toReference))
        return AutomationResult::Fail("drag " + Named(object) + ": the point is not a number");
    Widget* target = nullptr;
    ForEachWidget(object, [&](Widget& w) {
        // The target is chosen by whether it handles pointers, not by component type, so this
        // works on any such widget.
        if (w.HandlesPointer()) target = &w;
        return target != nullptr;
    });
    if (auto r = Reachable(object, target, "widget that takes a drag"); !r.ok) return r;
    const Vec2 from = target->ScreenCenter();
    const std::string covered = CoverError(object, *target, from);
    Stroke(NewPointer(), from, ui().ReferenceToScreen(toReference), true);
    if (!covered.empty()) return AutomationResult::Fail(covered);
    return AutomationResult::Ok();
}

AutomationResult UiAutomation::SetSlider(GameObject& object, float value) {
    Slider* slider = object.GetComponent<Slider>();
    if (auto r = Reachable(object, slider, "slider"); !r.ok) return r;
    // NaN needs the isfinite test, because both range comparisons are false for it. Values out of
    // range are refused, not clamped.
    if (!std::isfinite(value) || value < slider->minValue() || value > slider->maxValue()) {
        char range[96];
        std::snprintf(range, sizeof range, "%g to %g", double(slider->minValue()),
                      double(slider->maxValue()));
        return AutomationResult::Fail(Named(object) + " takes values from " + range);
    }
    // The stroke starts on the handle, not at the widget's centre, so cover is tested at the
    // handle too.
    const Vec2 from = slider->HandleScreenRect().center();
    const std::string covered = CoverError(object, *slider, from);
    Stroke(NewPointer(), from, slider->ScreenPointOfValue(value), true);
    // Leaving here when covered, or on the next line when not interactable, keeps the exact
    // SetValue below from changing a slider that a finger could not have moved.
    if (!covered.empty()) return AutomationResult::Fail(covered);
    if (!slider->interactable()) return AutomationResult::Fail(Named(object) + " is not interactable");
    // The drag lands within a pixel; the script asked for an exact value.
    if (slider->value() != slider->Constrain(value)) slider->SetValue(value);
    return AutomationResult::Ok();
}

AutomationResult UiAutomation::PushJoystick(GameObject& object, Vec2 input) {
    if (!Finite(input))
        return AutomationResult::Fail("joystick " + Named(object) + ": the input is not a number");
    Joystick* stick = object.GetComponent<Joystick>();
    if (auto r = Reachable(object, stick, "joystick"); !r.ok) return r;
    const Vec2 from = stick->ScreenPointForInput(Vec2(0.f));
    const std::string covered = CoverError(object, *stick, from);
    // Press, push and lift go out in one dispatch, so the finger no longer holds the stick when
    // this returns.
    Stroke(NewPointer(), from, stick->ScreenPointForInput(input), true);
    if (!covered.empty()) return AutomationResult::Fail(covered);
    if (!stick->interactable()) return AutomationResult::Fail(Named(object) + " is not interactable");
    return AutomationResult::Ok();
}

AutomationResult UiAutomation::Type(GameObject& object, std::string_view utf8) {
    InputField* field = object.GetComponent<InputField>();
    if (auto r = Reachable(object, field, "input field"); !r.ok) return r;
    const Vec2 p = field->ScreenCenter();
    const std::string covered = CoverError(object, *field, p);
    const int id = NewPointer();
    ui().PushPointerDown(id, p);
    ui().PushPointerUp(id, p);
    ui().DispatchPending();
    if (!covered.empty()) return AutomationResult::Fail(covered);
    if (!field->interactable()) return AutomationResult::Fail(Named(object) + " is not interactable");
    // Text events carry no target, so the focus is confirmed between the two dispatches. Queuing
    // the text together with the click could send it to another field.
    if (ui().focusedField() != field)
        return AutomationResult::Fail(Named(object) + " did not take the focus");
    ui().PushTextInput(utf8);
    ui().PushKey(UiKey::Enter);
    ui().DispatchPending();
    return AutomationResult::Ok();
}

// On a failed lookup `o` stays null and Find's own message is passed on. The other overloads by
// name work the same way, with an extra step in Release.
AutomationResult UiAutomation::Click(std::string_view name) {
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? Click(*o) : r;
}
AutomationResult UiAutomation::Press(std::string_view name) {
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? Press(*o) : r;
}
AutomationResult UiAutomation::Release(std::string_view name) {
    // A button pressed by automation can be released after it was hidden: the finger still has to lift.
    for (GameObject* o : world().objects())
        if (o->alive() && o->name() == name && pressed_.count(o->serial())) return Release(*o);
    // Reached when no live object of that name has a recorded press. The ordinary lookup then
    // supplies the reason: unknown, hidden, without a button or not pressed.
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? Release(*o) : r;
}
AutomationResult UiAutomation::Drag(std::string_view name, Vec2 toReference) {
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? Drag(*o, toReference) : r;
}
AutomationResult UiAutomation::SetSlider(std::string_view name, float value) {
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? SetSlider(*o, value) : r;
}
AutomationResult UiAutomation::PushJoystick(std::string_view name, Vec2 input) {
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? PushJoystick(*o, input) : r;
}
AutomationResult UiAutomation::Type(std::string_view name, std::string_view utf8) {
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? Type(*o, utf8) : r;
}

}  // namespace tg
