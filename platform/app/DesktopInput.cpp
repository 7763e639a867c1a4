/*
 * Turns key, wheel and controller events into presses, clicks and slider values on widgets of the
 * running scene. The event methods mostly record wishes (a key or stick held, wheel seconds owed,
 * a power direction), and BeginFrame combines them each frame into one press or release per turn
 * button. Bound widgets are looked up by name at each use, so no widget pointer is kept between
 * calls. InView guards what gets clicked, focused or moved; MatchInView decides whether a key
 * belongs to the match or the menus.
 */
#include "DesktopInput.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/InputField.h"
#include "ui/PointerEvent.h"
#include "ui/Slider.h"
#include "ui/UISystem.h"
#include "ui/UiAutomation.h"

namespace tg {

namespace {

// Every button under `o` in paint order (parents first, children in order), into `out`; with
// `fields`, the text fields too.
template <class W>
void InPaintOrder(GameObject& o, std::vector<std::pair<W*, GameObject*>>& out, bool fields) {
    // An inactive object ends the walk here, so its whole subtree is left out.
    if (!o.alive() || !o.activeInHierarchy()) return;
    if (Button* b = o.GetComponent<Button>()) out.emplace_back(b, &o);
    // The pair type differs per instance: a list of Button pointers cannot hold fields or sliders,
    // so this part is compiled for Widget only.
    if constexpr (std::is_same_v<W, Widget>) {
        if (InputField* f = fields ? o.GetComponent<InputField>() : nullptr) out.emplace_back(f, &o);
        if (Slider* s = fields ? o.GetComponent<Slider>() : nullptr) out.emplace_back(s, &o);
    }
    for (GameObject* c : o.children()) InPaintOrder(*c, out, fields);
}

void ButtonsInPaintOrder(GameObject& o, std::vector<std::pair<Button*, GameObject*>>& out) {
    InPaintOrder(o, out, false);
}

// Gives false and leaves `out` untouched for keys the UI has no counterpart for; callers read it
// only after true.
bool ToUiKey(Key key, UiKey& out) {
    switch (key) {
        case Key::Backspace:
            out = UiKey::Backspace;
            return true;
        case Key::Enter:
            out = UiKey::Enter;
            return true;
        case Key::Escape:
            out = UiKey::Escape;
            return true;
        case Key::Tab:
            out = UiKey::Tab;
            return true;
        default:
            return false;
    }
}

}  // namespace

DesktopInput::DesktopInput(World& world) : System(world) {}

// Decides by a hit test at the widget's centre. One with a covered edge still counts, while one
// whose centre is off screen or under something else does not, even if part of it shows.
bool DesktopInput::InView(const Widget& widget, const GameObject& object) const {
    if (!object.alive() || !object.activeInHierarchy()) return false;
    if (const auto* b = dynamic_cast<const Button*>(&widget); b && !b->interactable()) return false;
    if (const auto* s = dynamic_cast<const Slider*>(&widget); s && !s->interactable()) return false;
    const UISystem& ui = world().GetSystem<UISystem>();
    const UiRect r = widget.ScreenRect();
    if (r.empty() || !ui.screen().screenRect().Contains(r.center())) return false;
    const UiHit hit = ui.HitTest(r.center());
    return hit.handler == &widget;
}

// No name, no such object, no Button on it and not in view all give null, so callers treat each as
// a control that cannot be used now.
GameObject* DesktopInput::BoundButton(const std::string& name) const {
    if (name.empty()) return nullptr;
    GameObject* o = world().Find(name);
    if (!o) return nullptr;
    Button* b = o->GetComponent<Button>();
    return b && InView(*b, *o) ? o : nullptr;
}

// Without an `aiming` binding nothing restricts the turning.
bool DesktopInput::MayAim() const {
    return bindings_.aiming.empty() || BoundButton(bindings_.aiming) != nullptr;
}

// Stops at the first button that qualifies: if its click fails the result is false, and buttons
// further down are not tried.
bool DesktopInput::Back() {
    UISystem& ui = world().GetSystem<UISystem>();
    std::vector<std::pair<Button*, GameObject*>> buttons;
    for (Canvas* c : ui.canvases()) ButtonsInPaintOrder(c->gameObject(), buttons);
    // The last one painted is the one on top: the panel opened last.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (!it->first->goesBack() || !InView(*it->first, *it->second)) continue;
        return UiAutomation::Of(world()).Click(*it->second).ok;
    }
    return false;
}

void DesktopInput::Wheel(float notches) {
    // Zero has no direction, and a value that is not finite must not reach the timer.
    if (!std::isfinite(notches) || notches == 0.f) return;
    const Turn t = notches > 0.f ? kLeft : kRight;
    if (!MayAim() || !BoundButton(t == kLeft ? bindings_.turnLeft : bindings_.turnRight)) return;
    // Notches add up: three quick ones owe 0.15 s. The cap of one second, reached at 20 notches,
    // keeps a long spin from turning on long after it ends.
    wheelLeft_[t] = std::min(wheelLeft_[t] + std::abs(notches) * kWheelSeconds, 1.f);
    // Reversing the wheel drops what the other direction still owed; BeginFrame then releases that
    // button unless a key or the stick holds it.
    wheelLeft_[1 - t] = 0.f;
    HoldTurn(t, true);
}

// Acts only on a change: holding_ remembers a press that succeeded, so asking for the same state
// every frame presses or releases once.
void DesktopInput::HoldTurn(Turn turn, bool hold) {
    UiAutomation& ui = UiAutomation::Of(world());
    const std::string& name = turn == kLeft ? bindings_.turnLeft : bindings_.turnRight;
    GameObject* o = name.empty() ? nullptr : world().Find(name);
    // Losing the right to aim turns a wish to hold into a release, even with the key or stick
    // still held.
    if (hold && !MayAim()) hold = false;
    if (hold && !holding_[turn]) {
        // holding_ stays false here and after a failed press, so a wish that lasts is tried again
        // next frame.
        if (!BoundButton(name)) return;
        holding_[turn] = ui.Press(*o).ok;
    } else if (!hold && holding_[turn]) {
        holding_[turn] = false;
        if (o) ui.Release(*o);  // a button hidden meanwhile has let go by itself
    }
}

void DesktopInput::BeginFrame(float dt) {
    for (int t = 0; t < 2; ++t) {
        // Owed time runs down only while the button is really held. With 0.05 s owed and frames of
        // 0.016 s, 0.034, 0.018 and 0.002 remain, and the fourth frame reaches 0 and releases.
        if (holding_[t] && wheelLeft_[t] > 0.f) wheelLeft_[t] = std::max(0.f, wheelLeft_[t] - dt);
        HoldTurn(Turn(t), stickHolds_[t] || keyHolds_[t] || wheelLeft_[t] > 0.f);
    }
    // A held key moves the slider by time, not by key repeats: a 0.016 s frame adds about 1.3% of
    // the range.
    if (powerKey_ != 0) StepPower(float(powerKey_) * dt / kPowerSeconds);
    // A focused button that a panel now covers (or that went away) loses the focus.
    UISystem& ui = world().GetSystem<UISystem>();
    if (Widget* k = ui.keyFocus(); k && !InView(*k, k->gameObject())) ui.SetKeyFocus(nullptr);
}

bool DesktopInput::MatchInView() const {
    // Shown and uncovered, switched on or not (the place button is off while the spot is wrong).
    const UISystem& ui = world().GetSystem<UISystem>();
    // Compares objects rather than widgets, so a hit on another widget of the same object counts
    // too.
    const auto uncovered = [&](const std::string& name) {
        GameObject* o = name.empty() ? nullptr : world().Find(name);
        Widget* widget = o ? o->GetComponent<Widget>() : nullptr;
        if (!widget || !o->activeInHierarchy()) return false;
        const UiRect r = widget->ScreenRect();
        const UiHit hit = r.empty() ? UiHit{} : ui.HitTest(r.center());
        return hit.handler && &hit.handler->gameObject() == o;
    };
    for (const std::string* name :
         {&bindings_.turnLeft, &bindings_.turnRight, &bindings_.aiming, &bindings_.power,
          &bindings_.strikeKey, &bindings_.placeKey, &bindings_.nextBallKey})
        if (uncovered(*name)) return true;
    return std::any_of(bindings_.strike.begin(), bindings_.strike.end(), uncovered);
}

// True only when the click went through; KeyDown relies on this to decide whether the key is still
// free for the menus.
bool DesktopInput::ClickBound(const std::string& name) {
    GameObject* o = BoundButton(name);
    return o && UiAutomation::Of(world()).Click(*o).ok;
}

void DesktopInput::KeyDown(Key key, bool repeat, uint8_t modifiers) {
    UISystem& ui = world().GetSystem<UISystem>();
    if (!repeat) ++keyDowns_;
    const bool shift = (modifiers & kModShift) != 0;
    if (ui.wantsTextInput()) {
        // Typing: the field takes its keys (the text itself comes as text input); Tab goes on to the
        // next field, Escape only ends the typing.
        if (key == Key::Tab) {
            // Delivers what is queued before the focus moves on, while this field still has it.
            ui.DispatchPending();
            MoveFocus(shift ? -1 : 1, true);
            return;
        }
        if (UiKey k; ToUiKey(key, k)) ui.PushKey(k);
        return;
    }
    // True means the key is taken, also for a repeat, which changes nothing but must not fall
    // through to the menus.
    const auto turn = [&](Turn t) {
        const std::string& name = t == kLeft ? bindings_.turnLeft : bindings_.turnRight;
        if (!MayAim() || !BoundButton(name)) return false;
        if (!repeat) {
            keyHolds_[t] = true;
            // The newest direction wins. Releasing it does not bring back the older key, even if
            // that one is still down.
            keyHolds_[1 - t] = false;
            // Takes the larger value instead of adding, so quick taps do not pile up. KeyUp leaves
            // this time alone, which lets a short tap finish its notch.
            wheelLeft_[t] = std::max(wheelLeft_[t], kWheelSeconds);  // a tap still turns a notch
            wheelLeft_[1 - t] = 0.f;
            HoldTurn(t, true);
        }
        return true;
    };
    // A press steps at once, from 0.50 to 0.55 on a range of 0 to 1, and BeginFrame carries on
    // while powerKey_ is set. Repeats are taken without effect.
    const auto power = [&](int sign) {
        GameObject* o = bindings_.power.empty() ? nullptr : world().Find(bindings_.power);
        Slider* s = o ? o->GetComponent<Slider>() : nullptr;
        if (!s || !InView(*s, *o)) return false;
        if (!repeat) {
            StepPower(float(sign) * kPowerKeyStep);
            powerKey_ = sign;
        }
        return true;
    };
    // While a control of the match is in view the keys are the match's: a key whose control is hidden
    // at the moment does nothing rather than walk the screen's buttons.
    const bool menus = !MatchInView();
    // Focus moves one widget per press; holding an arrow does not run through the menu.
    const auto focusTowards = [&](Vec2 direction) {
        if (menus && !repeat) MoveFocusTowards(direction);
    };
    switch (key) {
        case Key::Escape:
            if (!repeat) Back();
            // The UI gets Escape as well, whether or not a back button was clicked, and on repeats
            // too.
            ui.PushKey(UiKey::Escape);
            return;
        case Key::Left:
            // The order sets the priority: cue, then focused slider, then focus. Repeats reach the
            // slider, so holding the key keeps moving it.
            if (!turn(kLeft) && !StepFocusedSlider(-1)) focusTowards({-1.f, 0.f});
            return;
        case Key::Right:
            if (!turn(kRight) && !StepFocusedSlider(1)) focusTowards({1.f, 0.f});
            return;
        case Key::Up:
            if (!power(1)) focusTowards({0.f, -1.f});
            return;
        case Key::Down:
            if (!power(-1)) focusTowards({0.f, 1.f});
            return;
        case Key::Space:
            if (!repeat && !ClickBound(bindings_.strikeKey) && menus) ActivateFocus();
            return;
        case Key::Enter:
            // The UI sees Enter only when neither the bound button nor the focused one took the
            // click.
            if (!repeat && !ClickBound(bindings_.placeKey) && !(menus && ActivateFocus()))
                ui.PushKey(UiKey::Enter);
            return;
        case Key::Tab:
            // Repeats are not filtered here, so holding Tab in a menu keeps walking the focus.
            if (!ClickBound(bindings_.nextBallKey) && menus) MoveFocus(shift ? -1 : 1, false);
            return;
        default:
            if (UiKey k; ToUiKey(key, k)) ui.PushKey(k);
            return;
    }
}

// Only withdraws the wish; the turn button itself is let go in the next BeginFrame, once nothing
// else holds it.
void DesktopInput::KeyUp(Key key) {
    switch (key) {
        case Key::Left:
            keyHolds_[kLeft] = false;
            break;
        case Key::Right:
            keyHolds_[kRight] = false;
            break;
        case Key::Up:
            // The sign check protects the newer key: with Up held, then Down pressed, powerKey_ is
            // -1 and releasing Up leaves it so.
            if (powerKey_ > 0) powerKey_ = 0;
            break;
        case Key::Down:
            if (powerKey_ < 0) powerKey_ = 0;
            break;
        default:
            break;
    }
}

// Built afresh for each move, since panels may have opened, closed or covered widgets since the
// last one.
std::vector<std::pair<Widget*, GameObject*>> DesktopInput::Focusables() const {
    UISystem& ui = world().GetSystem<UISystem>();
    std::vector<std::pair<Widget*, GameObject*>> all, out;
    for (Canvas* c : ui.canvases()) InPaintOrder(c->gameObject(), all, true);
    for (const auto& [w, o] : all)
        if (InView(*w, *o)) out.emplace_back(w, o);
    return out;
}

Widget* DesktopInput::FocusedWidget() const {
    UISystem& ui = world().GetSystem<UISystem>();
    if (InputField* f = ui.focusedField()) return f;
    return ui.keyFocus();
}

// Typing focus and key focus are kept separately in the UI system, so the other is cleared first
// and only one widget has the focus.
void DesktopInput::FocusWidget(Widget* widget) {
    UISystem& ui = world().GetSystem<UISystem>();
    if (auto* f = dynamic_cast<InputField*>(widget)) {
        ui.SetKeyFocus(nullptr);
        ui.Focus(*f);
    } else {
        ui.ClearFocus();
        ui.SetKeyFocus(widget);
    }
}

// Tab: the next focusable in paint order after the focused one (wrapping); `fieldsOnly` skips buttons.
void DesktopInput::MoveFocus(int step, bool fieldsOnly) {
    std::vector<std::pair<Widget*, GameObject*>> items = Focusables();
    if (fieldsOnly)
        std::erase_if(items, [](const auto& i) { return dynamic_cast<InputField*>(i.first) == nullptr; });
    if (items.empty()) {
        // Tab was pressed while typing but no field is in view any more, so the typing ends.
        if (fieldsOnly) world().GetSystem<UISystem>().ClearFocus();
        return;
    }
    const Widget* current = FocusedWidget();
    const int n = int(items.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (items[size_t(i)].first == current) at = i;
    // Adding n before the second remainder keeps the index from going negative: with three items,
    // stepping back from 0 gives (-1 + 3) % 3 = 2. With nothing focused, forward starts at the
    // first and backward at the last.
    const int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    FocusWidget(items[size_t(next)].first);
}

// Arrows: the nearest focusable that lies roughly that way from the focused one (as the d-pad walks
// the pointer); with nothing focused, the first one.
void DesktopInput::MoveFocusTowards(Vec2 direction) {
    const std::vector<std::pair<Widget*, GameObject*>> items = Focusables();
    if (items.empty()) return;
    const Widget* current = FocusedWidget();
    const auto here =
        std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.first == current; });
    // Also taken when the focused widget is no longer in view, since Focusables leaves it out.
    if (here == items.end()) {
        FocusWidget(items.front().first);
        return;
    }
    const Vec2 from = current->ScreenCenter();
    float best = 1e30f;
    Widget* target = nullptr;
    for (const auto& [w, o] : items) {
        if (w == current) continue;
        const Vec2 d = w->ScreenCenter() - from;
        const float along = glm::dot(d, direction);
        // Half the length is the cosine of 60 degrees. Sideways offset costs double: going right,
        // a widget at (100, 50) costs 200 and loses to one at (180, 0), which costs 180 although
        // it is farther away.
        if (along <= 1.f || along < 0.5f * glm::length(d)) continue;
        const float across = std::abs(direction.x * d.y - direction.y * d.x);
        if (along + 2.f * across < best) {
            best = along + 2.f * across;
            target = w;
        }
    }
    if (target) FocusWidget(target);
}

// Left and Right on a focused slider (in the menus) move it by kSliderKeyStep of its range, towards
// its maximum for +1 whatever the slider's direction.
bool DesktopInput::StepFocusedSlider(int sign) {
    if (MatchInView()) return false;
    Slider* s = dynamic_cast<Slider*>(world().GetSystem<UISystem>().keyFocus());
    if (!s || !InView(*s, s->gameObject())) return false;
    s->SetValue(std::clamp(s->value() + float(sign) * kSliderKeyStep * (s->maxValue() - s->minValue()),
                           s->minValue(), s->maxValue()));
    // True even when the value was already at its end, so the arrow does not jump off the slider.
    return true;
}

// Enter and Space: a click on the focused button, when it is still in view.
bool DesktopInput::ActivateFocus() {
    UISystem& ui = world().GetSystem<UISystem>();
    Button* b = ui.focusedButton();
    // Checked again because the view may have changed since BeginFrame last dropped a covered
    // focus. A focused slider is no button and gives false as well.
    if (!b || !InView(*b, b->gameObject())) return false;
    return UiAutomation::Of(world()).Click(b->gameObject()).ok;
}

// Forgets the holds without releasing the buttons, which belong to the scene going away. last_ is
// kept, so a controller button still down does not count as a new press in the next scene.
void DesktopInput::OnSceneUnload() {
    wheelLeft_[0] = wheelLeft_[1] = 0.f;
    stickHolds_[0] = stickHolds_[1] = false;
    holding_[0] = holding_[1] = false;
    keyHolds_[0] = keyHolds_[1] = false;
    powerKey_ = 0;
    // A cancel, not an up, so the unfinished press does not end as a click.
    if (pointerDown_) world().GetSystem<UISystem>().PushPointerCancel(kControllerPointer);
    pointerDown_ = false;
}

// `amount` is a signed share of the slider's range, so callers need not know its limits; the
// result is held within them.
void DesktopInput::StepPower(float amount) {
    GameObject* o = bindings_.power.empty() ? nullptr : world().Find(bindings_.power);
    Slider* s = o ? o->GetComponent<Slider>() : nullptr;
    if (!s || !InView(*s, *o)) return;
    s->SetValue(
        std::clamp(s->value() + amount * (s->maxValue() - s->minValue()), s->minValue(), s->maxValue()));
}

// The order of the strike list is the priority, and only the first button in view is clicked.
void DesktopInput::ClickStrike() {
    for (const std::string& name : bindings_.strike)
        if (GameObject* o = BoundButton(name)) {
            UiAutomation::Of(world()).Click(*o);
            return;
        }
}

// Moves the pointer to the centre of the nearest button in view that lies roughly in `direction`
// (within 60 degrees of it), so a controller walks a menu button by button.
void DesktopInput::StepToButton(Vec2 direction) {
    UISystem& ui = world().GetSystem<UISystem>();
    std::vector<std::pair<Button*, GameObject*>> buttons;
    for (Canvas* c : ui.canvases()) ButtonsInPaintOrder(c->gameObject(), buttons);
    const Vec2 from = pointer_;
    float best = 1e30f;
    Vec2 target = from;
    for (const auto& [b, o] : buttons) {
        if (!InView(*b, *o)) continue;
        const Vec2 d = b->ScreenCenter() - from;
        const float along = glm::dot(d, direction);
        // The one-pixel minimum keeps the button the pointer already rests on from being chosen
        // again.
        if (along <= 1.f || along < 0.5f * glm::length(d)) continue;
        // Straight ahead counts more than off to the side.
        const float across = std::abs(direction.x * d.y - direction.y * d.x);
        const float cost = along + 2.f * across;
        if (cost < best) {
            best = cost;
            target = b->ScreenCenter();
        }
    }
    if (target != from) {
        pointer_ = target;
        pointerMoved_ = true;
    }
}

// Reading clears the flag. Gamepad only reads it, so until this is called a held A sends a move
// every frame.
bool DesktopInput::TakePointerMoved() {
    const bool moved = pointerMoved_;
    pointerMoved_ = false;
    return moved;
}

void DesktopInput::Gamepad(const GamepadState& s, float dt) {
    UISystem& ui = world().GetSystem<UISystem>();
    const Vec2 screen = world().screenSize();
    // The negative start value means not placed yet. Later positions stay on screen, so the
    // centring happens once.
    if (pointer_.x < 0.f) pointer_ = screen * 0.5f;
    // True only in the frame the button goes down, judged against the state stored by the last
    // call.
    const auto pressed = [&](GamepadButton b) { return s.Held(b) && !last_.Held(b); };

    if (!s.connected) {
        // A controller that drops out must leave nothing held: BeginFrame lets go of the turn
        // buttons, and a pointer still down is lifted where it is.
        stickHolds_[kLeft] = stickHolds_[kRight] = false;
        if (pointerDown_) ui.PushPointerUp(kControllerPointer, pointer_);
        pointerDown_ = false;
        last_ = s;
        return;
    }
    if (pressed(GamepadButton::B) || pressed(GamepadButton::Start)) Back();
    if (pressed(GamepadButton::X)) ClickStrike();

    stickHolds_[kLeft] = s.leftStick.x < -kStickDeadZone;
    stickHolds_[kRight] = s.leftStick.x > kStickDeadZone;
    HoldTurn(kLeft, stickHolds_[kLeft] || wheelLeft_[kLeft] > 0.f);
    HoldTurn(kRight, stickHolds_[kRight] || wheelLeft_[kRight] > 0.f);

    // The triggers work against each other, and equal pulls cancel out. Right alone at full pull
    // for 0.6 s moves half the range; differences up to 0.05 are ignored.
    const float power = s.rightTrigger - s.leftTrigger;
    if (std::abs(power) > 0.05f) StepPower(power * dt / kPowerSeconds);

    if (pressed(GamepadButton::DpadUp)) StepToButton({0.f, -1.f});
    if (pressed(GamepadButton::DpadDown)) StepToButton({0.f, 1.f});
    if (pressed(GamepadButton::DpadLeft)) StepToButton({-1.f, 0.f});
    if (pressed(GamepadButton::DpadRight)) StepToButton({1.f, 0.f});
    Vec2 stick = s.rightStick;
    if (glm::length(stick) > 0.2f) {
        // Speed follows the screen's height: at 1080 pixels full tilt gives 1188 pixels a second,
        // about 20 per frame at 60 frames a second. The clamp ends at the last pixel inside the
        // screen.
        pointer_ = glm::clamp(pointer_ + stick * (kPointerSpeed * screen.y * dt), Vec2(0.f), screen - 1.f);
        pointerMoved_ = true;
    }
    // Sent after the d-pad and stick have moved the pointer but before a release, so a drag
    // reaches its final position first.
    if (pointerDown_ && pointerMoved_) ui.PushPointerMove(kControllerPointer, pointer_);
    if (pressed(GamepadButton::A)) {
        ui.PushPointerDown(kControllerPointer, pointer_);
        pointerDown_ = true;
    } else if (pointerDown_ && !s.Held(GamepadButton::A)) {
        ui.PushPointerUp(kControllerPointer, pointer_);
        pointerDown_ = false;
    }
    // Must come last, since pressed() compares against it throughout the call.
    last_ = s;
}

}  // namespace tg
