#include "ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "src/WidgetDump.h"
#include "text/TextShaper.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/InputField.h"
#include "ui/Joystick.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/UiPainter.h"
#include "ui/Widget.h"

namespace tg {

namespace {

bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The widgets of an object, in component order. Only for walks that run no callbacks.
template <class Fn>
void ForEachWidget(const GameObject& o, Fn&& fn) {
    for (const auto& c : o.components())
        if (auto* w = dynamic_cast<Widget*>(c.get()))
            if (fn(*w)) return;
}

const std::string& Named(const GameObject& o) {
    return o.name();
}

}  // namespace

UISystem::UISystem(World& world) : System(world) {
    world.SetDumpSection("ui", [this](nlohmann::json& out) {
        const UiScreen s = screen();
        out["screen"] = {ui::Round2(s.size().x), ui::Round2(s.size().y)};
        out["scale"] = ui::Round2(s.scale());
        InputField* f = focusedField();
        out["focus"] = f ? nlohmann::json(f->gameObject().name()) : nlohmann::json(nullptr);
        nlohmann::json held = nlohmann::json::array();
        for (const auto& [id, p] : pointers_) {
            Widget* w = p.target.get();
            held.push_back(
                {{"pointer", id},
                 {"widget", w ? nlohmann::json(w->gameObject().name()) : nlohmann::json(nullptr)}});
        }
        std::sort(held.begin(), held.end(),
                  [](const auto& a, const auto& b) { return a["pointer"] < b["pointer"]; });
        out["pointers"] = std::move(held);
    });
}

UISystem::~UISystem() = default;

// ---------------------------------------------------------------- canvases

void UISystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> UISystem::canvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->gameObject().alive() && c->gameObject().activeInHierarchy()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
        return a->gameObject().serial() < b->gameObject().serial();
    });
    return out;
}

// ---------------------------------------------------------------- queries

bool UISystem::HitWalk(GameObject& o, const UiFrame& frame, Vec2 point, UiHit& out) {
    const std::vector<GameObject*>& kids = o.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        GameObject& c = **it;
        if (!c.alive() || !c.activeInHierarchy() || c.GetComponent<Canvas>()) continue;
        if (HitWalk(c, RectTransform::ChildFrame(frame, c), point, out)) return true;
    }
    // Later components of one object paint over earlier ones, so they are hit first.
    const auto& components = o.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        auto* w = dynamic_cast<Widget*>(it->get());
        if (w && w->raycastTarget() && w->HitTest(frame, point)) {
            out.object = &o;
            out.widget = w;
            return true;
        }
    }
    return false;
}

void UISystem::PaintWalk(GameObject& o, const UiFrame& frame, UiPainter& painter,
                         const UiPaintContext& context) {
    ForEachWidget(o, [&](Widget& w) {
        w.Paint(painter, context, frame);
        return false;
    });
    for (GameObject* c : o.children()) {
        if (!c->alive() || !c->activeInHierarchy() || c->GetComponent<Canvas>()) continue;
        PaintWalk(*c, RectTransform::ChildFrame(frame, *c), painter, context);
    }
}

UiHit UISystem::HitTest(Vec2 screenPoint) const {
    UiHit hit;
    if (!Finite(screenPoint)) return hit;
    const UiScreen s = screen();
    const Vec2 point = s.ScreenToCanvas(screenPoint);
    UiFrame root;
    root.layout = s.canvasRect();
    const std::vector<Canvas*> layers = canvases();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (HitWalk((*it)->gameObject(), root, point, hit)) break;
    if (!hit) return hit;
    // The press goes to the first widget taking pointers on the hit object or above it in its canvas.
    for (GameObject* o = hit.object; o && !hit.handler; o = o->parent()) {
        ForEachWidget(*o, [&](Widget& w) {
            if (w.HandlesPointer()) hit.handler = &w;
            return hit.handler != nullptr;
        });
        if (o->GetComponent<Canvas>()) break;
    }
    return hit;
}

Widget* UISystem::CaptureOf(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.target.get();
}

InputField* UISystem::focusedField() const {
    return focus_.get();
}

UiRect UISystem::textInputRect() const {
    InputField* f = focusedField();
    return f ? f->ScreenRect() : UiRect{};
}

// ---------------------------------------------------------------- focus

void UISystem::Focus(InputField& field) {
    if (focus_.get() == &field) return;
    EndFocus(true);
    focus_.Reset(&field);
    field.OnFocus();
}

void UISystem::ClearFocus() {
    EndFocus(true);
}

void UISystem::EndFocus(bool notify) {
    InputField* f = focus_.get();
    focus_.Reset();
    if (f && notify) f->OnEndEdit();
}

// ---------------------------------------------------------------- input queue

void UISystem::PushPointerDown(int id, Vec2 screenPoint) {
    Push(UiInputEvent{UiInputType::PointerDown, id, screenPoint, {}, 0, 0, UiKey::Enter});
}
void UISystem::PushPointerMove(int id, Vec2 screenPoint) {
    Push(UiInputEvent{UiInputType::PointerMove, id, screenPoint, {}, 0, 0, UiKey::Enter});
}
void UISystem::PushPointerUp(int id, Vec2 screenPoint) {
    Push(UiInputEvent{UiInputType::PointerUp, id, screenPoint, {}, 0, 0, UiKey::Enter});
}
void UISystem::PushPointerCancel(int id) {
    Push(UiInputEvent{UiInputType::PointerCancel, id, Vec2(0.f), {}, 0, 0, UiKey::Enter});
}
void UISystem::PushTextInput(std::string_view utf8) {
    Push(UiInputEvent{UiInputType::TextInput, 0, Vec2(0.f), std::string(utf8), 0, 0, UiKey::Enter});
}
void UISystem::PushTextEditing(std::string_view composition, int cursor, int length) {
    Push(UiInputEvent{UiInputType::TextEditing, 0, Vec2(0.f), std::string(composition), cursor, length,
                      UiKey::Enter});
}
void UISystem::PushKey(UiKey key) {
    Push(UiInputEvent{UiInputType::Key, 0, Vec2(0.f), {}, 0, 0, key});
}

void UISystem::Push(UiInputEvent event) {
    constexpr size_t kMaxQueued = 4096;  // a stalled game drops input rather than growing without bound
    if (queue_.size() >= kMaxQueued) {
        world().console().Engine("interface input queue full; event dropped");
        return;
    }
    queue_.push_back(std::move(event));
}

void UISystem::CancelAllPointers() {
    std::vector<int> ids;
    for (const auto& [id, p] : pointers_) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (int id : ids) PushPointerCancel(id);
}

void UISystem::BeginFrame(float) {
    CheckCaptures();
    // Only what was queued before this frame; events pushed by callbacks wait for the next one.
    for (size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) {
        UiInputEvent e = std::move(queue_.front());
        queue_.pop_front();
        Process(e);
    }
}

void UISystem::DispatchPending() {
    CheckCaptures();
    while (!queue_.empty()) {
        UiInputEvent e = std::move(queue_.front());
        queue_.pop_front();
        Process(e);
    }
}

void UISystem::OnSceneUnload() {
    queue_.clear();
    pointers_.clear();
    automationPress_.clear();
    EndFocus(false);
}

void UISystem::CheckCaptures() {
    std::vector<int> hidden;
    for (auto& [id, p] : pointers_) {
        Widget* w = p.target.get();
        if (w && !w->shown()) hidden.push_back(id);
    }
    std::sort(hidden.begin(), hidden.end());
    for (int id : hidden) PointerCancel(id);
    if (InputField* f = focus_.get(); f && !f->shown()) EndFocus(true);
}

PointerEvent UISystem::MakeEvent(int id, Vec2 screenPoint, const Pointer& p) const {
    PointerEvent e;
    e.pointerId = id;
    e.screen = screenPoint;
    e.canvas = screen().ScreenToCanvas(screenPoint);
    e.delta = screenPoint - p.last;
    e.pressScreen = p.press;
    return e;
}

void UISystem::Process(const UiInputEvent& e) {
    switch (e.type) {
        case UiInputType::PointerDown:
            PointerDown(e.pointerId, e.screen);
            break;
        case UiInputType::PointerMove:
            PointerMove(e.pointerId, e.screen);
            break;
        case UiInputType::PointerUp:
            PointerUp(e.pointerId, e.screen);
            break;
        case UiInputType::PointerCancel:
            PointerCancel(e.pointerId);
            break;
        case UiInputType::TextInput:
            if (InputField* f = focusedField(); f && f->shown()) f->InsertText(e.text);
            break;
        case UiInputType::TextEditing:
            if (InputField* f = focusedField(); f && f->shown()) f->SetComposition(e.text);
            break;
        case UiInputType::Key: {
            InputField* f = focusedField();
            if (f && f->shown() && f->OnKey(e.key)) break;
            const auto copy = onUnhandledKey;
            for (const auto& fn : copy)
                if (fn) fn(e.key);
            break;
        }
    }
}

void UISystem::PointerDown(int id, Vec2 screenPoint) {
    if (!Finite(screenPoint)) return;
    if (pointers_.count(id)) PointerCancel(id);  // its release was lost
    const UiHit hit = HitTest(screenPoint);
    if (InputField* f = focusedField(); f && hit.handler != f) EndFocus(true);
    Pointer p;
    p.target.Reset(hit.handler);
    p.last = screenPoint;
    p.press = screenPoint;
    pointers_[id] = p;
    if (hit.handler) hit.handler->OnPointerDown(MakeEvent(id, screenPoint, p));
}

void UISystem::PointerMove(int id, Vec2 screenPoint) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !Finite(screenPoint)) return;  // hovering mouse, or junk
    const PointerEvent ev = MakeEvent(id, screenPoint, it->second);
    it->second.last = screenPoint;
    Widget* w = it->second.target.get();
    if (w && w->shown()) w->OnPointerMove(ev);
}

void UISystem::PointerUp(int id, Vec2 screenPoint) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    if (!Finite(screenPoint)) screenPoint = it->second.last;
    const Pointer p = it->second;
    pointers_.erase(it);
    Widget* w = p.target.get();
    if (!w) return;
    const PointerEvent ev = MakeEvent(id, screenPoint, p);
    if (!w->shown()) {
        w->OnPointerCancel(ev);
        return;
    }
    const bool over = HitTest(screenPoint).handler == w;
    w->OnPointerUp(ev, over);
}

void UISystem::PointerCancel(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    const Pointer p = it->second;
    pointers_.erase(it);
    if (Widget* w = p.target.get()) w->OnPointerCancel(MakeEvent(id, p.last, p));
}

// ---------------------------------------------------------------- painting

void UISystem::Paint(UiPainter& painter) {
    const UiScreen s = screen();
    UiPaintContext context{s, *this, world().time()};
    UiFrame root;
    root.layout = s.canvasRect();
    painter.BeginPaint(s.size());
    for (Canvas* c : canvases()) PaintWalk(c->gameObject(), root, painter, context);
    painter.EndPaint();
}

TextShaper& UISystem::textShaper() {
    if (shaper_) return *shaper_;
    if (!ownShaper_) {
        TextShaperOptions options;
        World* w = &world();
        options.log = [w](std::string_view line) { w->console().Engine(line); };
        ownShaper_ = std::make_unique<TextShaper>(std::move(options));
    }
    return *ownShaper_;
}

// ---------------------------------------------------------------- automation

Vec2 UISystem::ScreenPointOf(const GameObject& object) const {
    return screen().CanvasRectToScreen(RectTransform::FrameOf(object).CanvasRect()).center();
}

AutomationResult UISystem::Find(std::string_view name, GameObject*& out) const {
    out = world().Find(name);
    if (out) return AutomationResult::Ok();
    for (GameObject* o : world().objects())
        if (o->alive() && o->name() == name)
            return AutomationResult::Fail(std::string(name) + " is not shown");
    return AutomationResult::Fail("no active object named " + std::string(name));
}

AutomationResult UISystem::Reachable(const GameObject& object, const Widget* widget, const char* what) const {
    if (!object.alive() || !object.activeInHierarchy())
        return AutomationResult::Fail(Named(object) + " is not shown");
    if (!widget) return AutomationResult::Fail(Named(object) + " has no " + what);
    const UiRect r = widget->ScreenRect();
    if (r.empty()) return AutomationResult::Fail(Named(object) + " has an empty rect");
    if (!screen().screenRect().Contains(r.center()))
        return AutomationResult::Fail(Named(object) + " is off the screen");
    return AutomationResult::Ok();
}

std::string UISystem::CoverError(const GameObject& object, const Widget& widget, Vec2 screenPoint) const {
    const UiHit hit = HitTest(screenPoint);
    if (hit.handler == &widget) return {};
    if (!hit) return Named(object) + " does not take pointers at its centre";
    return Named(object) + " is covered by " + Named(*hit.object);
}

int UISystem::NewAutomationPointer() {
    int id = nextAutomationPointer_;
    while (pointers_.count(id)) ++id;
    nextAutomationPointer_ = id + 1 < kFirstAutomationPointer + 10000 ? id + 1 : kFirstAutomationPointer;
    return id;
}

void UISystem::Stroke(int pointer, Vec2 from, Vec2 to, bool lift) {
    constexpr int kSteps = 5;
    PushPointerDown(pointer, from);
    for (int i = 1; i <= kSteps; ++i)
        PushPointerMove(pointer, from + (to - from) * (float(i) / float(kSteps)));
    if (lift) PushPointerUp(pointer, to);
    DispatchPending();
}

AutomationResult UISystem::Click(GameObject& object) {
    Button* button = object.GetComponent<Button>();
    InputField* field = button ? nullptr : object.GetComponent<InputField>();
    Widget* target = button ? static_cast<Widget*>(button) : field;
    if (auto r = Reachable(object, target, "button"); !r.ok) return r;
    const Vec2 p = target->ScreenCenter();
    const std::string covered = CoverError(object, *target, p);
    // Judged before the click: the click itself may switch the button off (the strike button does).
    const bool interactable = button ? button->interactable() : field->interactable();
    const int id = NewAutomationPointer();
    PushPointerDown(id, p);
    PushPointerUp(id, p);
    DispatchPending();
    if (!covered.empty()) return AutomationResult::Fail(covered);
    if (!interactable) return AutomationResult::Fail(Named(object) + " is not interactable");
    return AutomationResult::Ok();
}

AutomationResult UISystem::Press(GameObject& object) {
    Button* button = object.GetComponent<Button>();
    if (auto r = Reachable(object, button, "button"); !r.ok) return r;
    if (auto it = automationPress_.find(object.serial());
        it != automationPress_.end() && pointers_.count(it->second))
        return AutomationResult::Fail(Named(object) + " is already pressed");
    const Vec2 p = button->ScreenCenter();
    const std::string covered = CoverError(object, *button, p);
    const bool interactable = button->interactable();
    const int id = NewAutomationPointer();
    automationPress_[object.serial()] = id;
    PushPointerDown(id, p);
    DispatchPending();
    if (!covered.empty()) return AutomationResult::Fail(covered);
    if (!interactable) return AutomationResult::Fail(Named(object) + " is not interactable");
    return AutomationResult::Ok();
}

AutomationResult UISystem::Release(GameObject& object) {
    auto it = automationPress_.find(object.serial());
    if (it == automationPress_.end() || !pointers_.count(it->second)) {
        if (it != automationPress_.end()) automationPress_.erase(it);
        if (!object.GetComponent<Button>()) return AutomationResult::Fail(Named(object) + " has no button");
        return AutomationResult::Fail(Named(object) + " is not pressed");
    }
    const int id = it->second;
    automationPress_.erase(it);
    // Lift where the press is now (the button may have moved or been hidden meanwhile).
    Vec2 p = pointers_[id].last;
    if (object.alive() && object.activeInHierarchy()) p = ScreenPointOf(object);
    PushPointerUp(id, p);
    DispatchPending();
    return AutomationResult::Ok();
}

AutomationResult UISystem::Drag(GameObject& object, Vec2 toReference) {
    if (!Finite(toReference))
        return AutomationResult::Fail("drag " + Named(object) + ": the point is not a number");
    Widget* target = nullptr;
    ForEachWidget(object, [&](Widget& w) {
        if (w.HandlesPointer()) target = &w;
        return target != nullptr;
    });
    if (auto r = Reachable(object, target, "widget that takes a drag"); !r.ok) return r;
    const Vec2 from = target->ScreenCenter();
    const std::string covered = CoverError(object, *target, from);
    Stroke(NewAutomationPointer(), from, ReferenceToScreen(toReference), true);
    if (!covered.empty()) return AutomationResult::Fail(covered);
    return AutomationResult::Ok();
}

AutomationResult UISystem::SetSlider(GameObject& object, float value) {
    Slider* slider = object.GetComponent<Slider>();
    if (auto r = Reachable(object, slider, "slider"); !r.ok) return r;
    if (!std::isfinite(value) || value < slider->minValue() || value > slider->maxValue()) {
        char range[96];
        std::snprintf(range, sizeof range, "%g to %g", double(slider->minValue()),
                      double(slider->maxValue()));
        return AutomationResult::Fail(Named(object) + " takes values from " + range);
    }
    const Vec2 from = slider->HandleScreenRect().center();
    const std::string covered = CoverError(object, *slider, from);
    Stroke(NewAutomationPointer(), from, slider->ScreenPointOfValue(value), true);
    if (!covered.empty()) return AutomationResult::Fail(covered);
    if (!slider->interactable()) return AutomationResult::Fail(Named(object) + " is not interactable");
    // The drag lands within a pixel; the script asked for an exact value.
    if (slider->value() != slider->Constrain(value)) slider->SetValue(value);
    return AutomationResult::Ok();
}

AutomationResult UISystem::PushJoystick(GameObject& object, Vec2 input) {
    if (!Finite(input))
        return AutomationResult::Fail("joystick " + Named(object) + ": the input is not a number");
    Joystick* stick = object.GetComponent<Joystick>();
    if (auto r = Reachable(object, stick, "joystick"); !r.ok) return r;
    const Vec2 from = stick->ScreenPointForInput(Vec2(0.f));
    const std::string covered = CoverError(object, *stick, from);
    Stroke(NewAutomationPointer(), from, stick->ScreenPointForInput(input), true);
    if (!covered.empty()) return AutomationResult::Fail(covered);
    if (!stick->interactable()) return AutomationResult::Fail(Named(object) + " is not interactable");
    return AutomationResult::Ok();
}

AutomationResult UISystem::Type(GameObject& object, std::string_view utf8) {
    InputField* field = object.GetComponent<InputField>();
    if (auto r = Reachable(object, field, "input field"); !r.ok) return r;
    const Vec2 p = field->ScreenCenter();
    const std::string covered = CoverError(object, *field, p);
    const int id = NewAutomationPointer();
    PushPointerDown(id, p);
    PushPointerUp(id, p);
    DispatchPending();
    if (!covered.empty()) return AutomationResult::Fail(covered);
    if (!field->interactable()) return AutomationResult::Fail(Named(object) + " is not interactable");
    if (focusedField() != field) return AutomationResult::Fail(Named(object) + " did not take the focus");
    PushTextInput(utf8);
    PushKey(UiKey::Enter);
    DispatchPending();
    return AutomationResult::Ok();
}

AutomationResult UISystem::Click(std::string_view name) {
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? Click(*o) : r;
}
AutomationResult UISystem::Press(std::string_view name) {
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? Press(*o) : r;
}
AutomationResult UISystem::Release(std::string_view name) {
    // A button pressed by automation can be released after it was hidden: the finger still has to lift.
    for (GameObject* o : world().objects())
        if (o->alive() && o->name() == name && automationPress_.count(o->serial())) return Release(*o);
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? Release(*o) : r;
}
AutomationResult UISystem::Drag(std::string_view name, Vec2 toReference) {
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? Drag(*o, toReference) : r;
}
AutomationResult UISystem::SetSlider(std::string_view name, float value) {
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? SetSlider(*o, value) : r;
}
AutomationResult UISystem::PushJoystick(std::string_view name, Vec2 input) {
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? PushJoystick(*o, input) : r;
}
AutomationResult UISystem::Type(std::string_view name, std::string_view utf8) {
    GameObject* o = nullptr;
    auto r = Find(name, o);
    return r.ok ? Type(*o, utf8) : r;
}

}  // namespace tg
