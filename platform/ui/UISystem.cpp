/*
 * Turns queued input into calls on widgets, and walks the canvas trees to find what is under a
 * point and to paint. Process sends each event to its handler; a pointer going down is hit-tested
 * once and its target stored in pointers_, which later moves, releases and cancels look up. Text
 * and keys go to the field in focus_. Widget callbacks may push events, move the focus or cancel
 * pointers, so state is updated or copied before they are called. HitWalk and PaintWalk must visit
 * the tree in opposite orders, so that what is painted last is hit first.
 */
#include "ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "src/WidgetDump.h"
#include "src/WidgetWalk.h"
#include "text/TextShaper.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"
#include "ui/ScrollView.h"
#include "ui/UiPainter.h"
#include "ui/Widget.h"

namespace tg {

namespace {

using ui::Finite;
using ui::ForEachWidget;

// A hidden widget does not clip, so hiding it also lifts the limit on hits and painting of the
// children.
bool Clips(const GameObject& o) {
    bool clips = false;
    ForEachWidget(o, [&](Widget& w) {
        clips = w.ClipsChildren() && w.shown();
        return clips;
    });
    return clips;
}

// The nearest scroll view on `o` or above it within its canvas.
ScrollView* ScrollViewOf(GameObject* o) {
    // The view is looked for before the canvas check, so one on the canvas object itself still
    // counts. A hidden view is passed over and the search goes on upward.
    for (; o; o = o->parent()) {
        if (auto* v = o->GetComponent<ScrollView>(); v && v->shown()) return v;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

UISystem::UISystem(World& world) : System(world) {
    world.SetDumpSection("ui", [this](nlohmann::json& out) {
        const UiScreen s = screen();
        out["screen"] = {ui::Round2(s.size().x), ui::Round2(s.size().y)};
        out["scale"] = ui::Round2(s.scale());
        InputField* f = focusedField();
        out["focus"] = f ? nlohmann::json(f->gameObject().name()) : nlohmann::json(nullptr);
        Widget* k = keyFocus();
        out["keyFocus"] = k ? nlohmann::json(k->gameObject().name()) : nlohmann::json(nullptr);
        nlohmann::json held = nlohmann::json::array();
        for (const auto& [id, p] : pointers_) {
            Widget* w = p.target.get();
            held.push_back(
                {{"pointer", id},
                 {"widget", w ? nlohmann::json(w->gameObject().name()) : nlohmann::json(nullptr)}});
        }
        // The map has no fixed order; sorting by id keeps dumps of the same state equal.
        std::sort(held.begin(), held.end(),
                  [](const auto& a, const auto& b) { return a["pointer"] < b["pointer"]; });
        out["pointers"] = std::move(held);
    });
}

UISystem::~UISystem() = default;

// ---------------------------------------------------------------- canvases

void UISystem::AddCanvas(Canvas& canvas) {
    // A canvas listed twice would be painted twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

// Builds a new filtered list on each call, so callers may keep it while canvases_ changes. Equal
// sort orders fall back to the serial: orders 0, 5, 0 with serials 7, 3, 9 come out as 7, 9, 3.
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
    // Outside a clipping rect nothing below it can be hit.
    const bool outside = Clips(o) && !frame.CanvasRect().Contains(point);
    for (auto it = kids.rbegin(); it != kids.rend() && !outside; ++it) {
        GameObject& c = **it;
        // A nested canvas is a layer of its own, which HitTest reaches through canvases(); walking
        // into it here would ignore its sort order.
        if (!c.alive() || !c.activeInHierarchy() || c.GetComponent<Canvas>()) continue;
        if (HitWalk(c, RectTransform::ChildFrame(frame, c), point, out)) return true;
    }
    // Later components of one object paint over earlier ones, so they are hit first.
    const auto& components = o.components();
    // Reached when no child was hit. The clip test above rules out the children alone, so this
    // object's own widgets are still tried for a point outside its rect.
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
    // Asked once and kept so that PushClip and PopClip stay paired. The object's own widgets are
    // already painted by now, so the clip applies to its children and not to them.
    const bool clips = Clips(o);
    if (clips) painter.PushClip(context.screen.CanvasRectToScreen(frame.CanvasRect()));
    for (GameObject* c : o.children()) {
        if (!c->alive() || !c->activeInHierarchy() || c->GetComponent<Canvas>()) continue;
        PaintWalk(*c, RectTransform::ChildFrame(frame, *c), painter, context);
    }
    if (clips) painter.PopClip();
}

UiHit UISystem::HitTest(Vec2 screenPoint) const {
    UiHit hit;
    if (!Finite(screenPoint)) return hit;
    const UiScreen s = screen();
    const Vec2 point = s.ScreenToCanvas(screenPoint);
    UiFrame root;
    // Each canvas is walked from the same root frame, the full canvas rect of the screen.
    root.layout = s.canvasRect();
    const std::vector<Canvas*> layers = canvases();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (HitWalk((*it)->gameObject(), root, point, hit)) break;
    // From here on the object and widget are set, but the handler may stay null: such a hit blocks
    // what lies below without reacting to the press.
    if (!hit) return hit;
    // The press goes to the first widget taking pointers on the hit object or above it in its canvas.
    for (GameObject* o = hit.object; o && !hit.handler; o = o->parent()) {
        ForEachWidget(*o, [&](Widget& w) {
            if (w.HandlesPointer()) hit.handler = &w;
            return hit.handler != nullptr;
        });
        // Checked after the widgets, so a handler on the canvas object itself can still take the
        // press.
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
    // The old field finishes its edit before the new one is stored, so its OnEndEdit sees no
    // focused field. Focusing the current field again returned above and restarts nothing.
    EndFocus(true);
    focus_.Reset(&field);
    field.OnFocus();
}

void UISystem::ClearFocus() {
    EndFocus(true);
}

Widget* UISystem::keyFocus() const {
    return keyFocus_.get();
}

void UISystem::SetKeyFocus(Widget* widget) {
    keyFocus_.Reset(widget);
}

Button* UISystem::focusedButton() const {
    return dynamic_cast<Button*>(keyFocus_.get());
}

Widget* UISystem::hovered() const {
    return hovered_.get();
}

void UISystem::EndFocus(bool notify) {
    InputField* f = focus_.get();
    // Cleared before the callback: if OnEndEdit calls ClearFocus, there is no field left and it is
    // not notified twice.
    focus_.Reset();
    if (f && notify) f->OnEndEdit();
}

// ---------------------------------------------------------------- input queue

void UISystem::PushPointerDown(int id, Vec2 screenPoint) {
    // The key in pointer and text events is a filler; Process reads it for Key events alone.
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

// Queues the cancels instead of running them, so events already waiting are dispatched first. The
// ids are sorted because the map's order is not fixed.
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
    // Unlike BeginFrame, this runs until the queue is empty, including events pushed by the
    // callbacks it triggers. Each event is moved out and popped first, since those callbacks may
    // change the queue.
    while (!queue_.empty()) {
        UiInputEvent e = std::move(queue_.front());
        queue_.pop_front();
        Process(e);
    }
}

// Forgets everything without telling the widgets: no OnPointerCancel and no OnEndEdit is called
// for the scene going away.
void UISystem::OnSceneUnload() {
    queue_.clear();
    pointers_.clear();
    EndFocus(false);
    keyFocus_.Reset();
    hovered_.Reset();
}

void UISystem::CheckCaptures() {
    // Ids are collected first because PointerCancel erases from pointers_, which would break a
    // loop still running over it.
    std::vector<int> hidden;
    for (auto& [id, p] : pointers_) {
        Widget* w = p.target.get();
        if (w && !w->shown()) hidden.push_back(id);
    }
    std::sort(hidden.begin(), hidden.end());
    for (int id : hidden) PointerCancel(id);
    if (InputField* f = focus_.get(); f && !f->shown()) EndFocus(true);
    if (Widget* w = keyFocus_.get(); w && !w->shown()) keyFocus_.Reset();
}

// The delta is measured from p.last, so build the event before storing the new position there.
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
            // The focused field is asked first; a key it declines goes on to the unhandled-key
            // callbacks, as it does when no field is focused.
            if (f && f->shown() && f->OnKey(e.key)) break;
            // Iterates a copy so that a callback can add or remove entries in onUnhandledKey.
            const auto copy = onUnhandledKey;
            for (const auto& fn : copy)
                if (fn) fn(e.key);
            break;
        }
    }
}

void UISystem::PointerDown(int id, Vec2 screenPoint) {
    if (!Finite(screenPoint)) return;
    // Counted before the hit test, so a tap that lands on nothing is included.
    ++pointerDowns_;
    lastPointerDown_ = screenPoint;
    if (pointers_.count(id)) PointerCancel(id);  // its release was lost
    const UiHit hit = HitTest(screenPoint);
    // A press anywhere but on the focused field ends its edit, empty space included.
    if (InputField* f = focusedField(); f && hit.handler != f) EndFocus(true);
    Pointer p;
    p.target.Reset(hit.handler);
    p.last = screenPoint;
    p.press = screenPoint;
    // Stored even when nothing was hit, so that moves of this held pointer are not taken for
    // hovering. It is stored before the callback, which can therefore already find the capture.
    pointers_[id] = p;
    if (hit.handler) hit.handler->OnPointerDown(MakeEvent(id, screenPoint, p));
}

void UISystem::PointerMove(int id, Vec2 screenPoint) {
    auto it = pointers_.find(id);
    if (!Finite(screenPoint)) return;
    if (it == pointers_.end()) {  // the mouse hovering
        // A finger that is up has no position to hover at, so other ids are ignored here.
        if (id == kMousePointer || id == kControllerPointer) hovered_.Reset(HitTest(screenPoint).handler);
        return;
    }
    // Must come before last is overwritten: going from x 100 to 104 gives a delta of 4, and after
    // the update it would be 0.
    const PointerEvent ev = MakeEvent(id, screenPoint, it->second);
    it->second.last = screenPoint;
    Widget* w = it->second.target.get();
    if (!w || !w->shown()) return;
    if (ScrollView* view = ScrollTakingDrag(*w, it->second, screenPoint)) {
        // The press becomes a scroll: the view takes the pointer from where it went down, and the
        // button lets go without a click. Nothing of `it` is used once callbacks may have run.
        it->second.target.Reset(view);
        PointerEvent start = MakeEvent(id, it->second.press, it->second);
        // last already holds the current position, so MakeEvent measured backwards from it to the
        // press. The view should see a press that has not moved yet.
        start.delta = Vec2(0.f);
        // The old widget lets go before the view is told of the press, and the view then gets the
        // current move so the drag starts without waiting for another event.
        w->OnPointerCancel(ev);
        Widget* v = view;
        v->OnPointerDown(start);
        v->OnPointerMove(ev);
        return;
    }
    w->OnPointerMove(ev);
}

// The search starts at the parent, so a widget does not hand the drag to itself. The distance runs
// from the press, not the last move, and is divided by the scale to be the same at every window
// size: at scale 2, with a threshold of 10, moving 20 px is not enough but 22 px is.
ScrollView* UISystem::ScrollTakingDrag(const Widget& w, const Pointer& p, Vec2 screenPoint) const {
    if (!w.YieldsDragToScroll()) return nullptr;
    ScrollView* view = ScrollViewOf(w.gameObject().parent());
    if (!view) return nullptr;
    const float moved = glm::length(screenPoint - p.press) / screen().scale();
    return moved > view->dragThreshold() ? view : nullptr;
}

bool UISystem::Scroll(Vec2 screenPoint, float notches) {
    if (!Finite(screenPoint) || !std::isfinite(notches)) return false;
    const UiHit hit = HitTest(screenPoint);
    // Starts from the topmost hit, so a panel covering a scroll view keeps the wheel from it.
    ScrollView* view = hit ? ScrollViewOf(hit.object) : nullptr;
    if (!view) return false;
    view->Wheel(notches);
    return true;
}

void UISystem::PointerUp(int id, Vec2 screenPoint) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // A release must still end the capture, so a bad position is replaced by the last known one.
    if (!Finite(screenPoint)) screenPoint = it->second.last;
    const Pointer p = it->second;
    // Erased before any callback, so the pointer already reads as up inside OnPointerUp, and a
    // nested cancel for the same id finds nothing.
    pointers_.erase(it);
    Widget* w = p.target.get();
    if (!w) return;
    const PointerEvent ev = MakeEvent(id, screenPoint, p);
    if (!w->shown()) {
        w->OnPointerCancel(ev);
        return;
    }
    // True when this widget would take a press at the release point; a widget covered there by
    // another raycast target gets false.
    const bool over = HitTest(screenPoint).handler == w;
    w->OnPointerUp(ev, over);
}

void UISystem::PointerCancel(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    const Pointer p = it->second;
    pointers_.erase(it);
    // Passing the last position as the current one makes the delta zero.
    if (Widget* w = p.target.get()) w->OnPointerCancel(MakeEvent(id, p.last, p));
}

// ---------------------------------------------------------------- painting

void UISystem::Paint(UiPainter& painter) {
    // One screen value serves the whole pass, so every canvas is painted at the same scale.
    const UiScreen s = screen();
    UiPaintContext context{s, *this, world().time()};
    UiFrame root;
    root.layout = s.canvasRect();
    painter.BeginPaint(s.size());
    for (Canvas* c : canvases()) PaintWalk(c->gameObject(), root, painter, context);
    painter.EndPaint();
}

TextShaper& UISystem::textShaper() {
    // A shaper that was set wins over the system's own. The own one is kept once made, and is used
    // again if the set one is replaced by null.
    if (shaper_) return *shaper_;
    if (!ownShaper_) {
        TextShaperOptions options;
        World* w = &world();
        options.log = [w](std::string_view line) { w->console().Engine(line); };
        ownShaper_ = std::make_unique<TextShaper>(std::move(options));
    }
    return *ownShaper_;
}

Vec2 UISystem::PointerPosition(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? Vec2(0.f) : it->second.last;
}

Vec2 UISystem::ScreenPointOf(const GameObject& object) const {
    return screen().CanvasRectToScreen(RectTransform::FrameOf(object).CanvasRect()).center();
}

}  // namespace tg
