/*
 * Turns pointer positions into a constrained slider value and draws the track, fill and handle for
 * it. Pointer events, setters and range changes all end in Apply, which passes the value through
 * Constrain and calls the listeners. Geometry is worked out in the layout units of the frame:
 * FractionAt maps a point to a fraction of the track, PointAt maps back, and results go through
 * canvas space to screen pixels. A drag lives in dragPointer_ and grabOffset_ from press to
 * release or cancel.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "src/FocusRing.h"
#include "src/UiColor.h"
#include "src/WidgetDump.h"
#include "ui/UISystem.h"
#include "ui/UiPainter.h"
#include "ui/UiScreen.h"

namespace tg {

namespace {
UiRect ToCanvas(const UiFrame& f, const UiRect& layout) {
    return UiRect::FromMinMax(f.ToCanvas(layout.min()), f.ToCanvas(layout.max()));
}
}  // namespace

// Repairs the range before constraining the value, since std::clamp needs lo <= hi. An infinite
// maximum with minimum 5 collapses to the empty range 5..5.
Slider::Slider(const SliderDef& def) : Widget(true), def_(def) {
    if (!std::isfinite(def_.minValue)) def_.minValue = 0.f;
    if (!std::isfinite(def_.maxValue)) def_.maxValue = def_.minValue;
    if (def_.minValue > def_.maxValue) std::swap(def_.minValue, def_.maxValue);
    value_ = Constrain(def.value);
}

bool Slider::horizontal() const {
    return def_.direction == SliderDirection::LeftToRight || def_.direction == SliderDirection::RightToLeft;
}

bool Slider::reversed() const {
    return def_.direction == SliderDirection::RightToLeft || def_.direction == SliderDirection::TopToBottom;
}

// NaN goes to the minimum and an infinity to the end on its side, so value_ stays finite.
float Slider::Constrain(float v) const {
    const float lo = def_.minValue, hi = def_.maxValue;
    if (!std::isfinite(v)) v = std::isnan(v) ? lo : (v > 0.f ? hi : lo);
    v = std::clamp(v, lo, hi);
    if (def_.wholeNumbers) {
        // Rounding alone could leave the range: in 0.2..3.7 the value 3.7 rounds to 4, so it is
        // clamped again to 1..3. A range holding no integer, such as 0.2..0.8, keeps the fraction.
        const float wlo = std::ceil(lo), whi = std::floor(hi);
        v = wlo <= whi ? std::clamp(std::round(v), wlo, whi) : v;
    }
    return v;
}

float Slider::normalizedValue() const {
    const float range = def_.maxValue - def_.minValue;
    return range > 0.f ? (value_ - def_.minValue) / range : 0.f;
}

float Slider::ValueAt(float t) const {
    return Constrain(def_.minValue + std::clamp(t, 0.f, 1.f) * (def_.maxValue - def_.minValue));
}

void Slider::Apply(float v, bool notify) {
    v = Constrain(v);
    // An unchanged value stops here, so a listener that sets the same value again does not
    // recurse.
    if (v == value_) return;
    value_ = v;
    if (!notify) return;
    // Iterates over a copy because a listener may add or remove entries in onValueChanged, which
    // would invalidate the loop's iterators.
    const auto copy = onValueChanged;
    for (const auto& fn : copy)
        if (fn) fn(v);
}

void Slider::SetValue(float v) {
    Apply(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Apply(v, false);
}

void Slider::SetRange(float minValue, float maxValue) {
    if (!std::isfinite(minValue) || !std::isfinite(maxValue)) return;
    if (minValue > maxValue) std::swap(minValue, maxValue);
    def_.minValue = minValue;
    def_.maxValue = maxValue;
    // Re-applying the current value pulls it into the new range; listeners hear of it only if it
    // moved.
    Apply(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    def_.wholeNumbers = whole;
    Apply(value_, true);
}

float Slider::FractionAt(const UiRect& r, Vec2 p) const {
    const float length = horizontal() ? r.width : r.height;
    // Written as a negated comparison so that a NaN length also returns 0 instead of reaching the
    // division.
    if (!(length > 0.f)) return 0.f;
    float f = horizontal() ? (p.x - r.x) / length : (p.y - r.y) / length;
    // Right to left on a 200 wide rect, a point 50 from the left edge gives 0.25 and becomes 0.75.
    if (reversed()) f = 1.f - f;
    return std::isfinite(f) ? std::clamp(f, 0.f, 1.f) : 0.f;
}

Vec2 Slider::PointAt(const UiRect& r, float t) const {
    const float f = reversed() ? 1.f - t : t;
    const Vec2 c = r.center();
    return horizontal() ? Vec2{r.x + f * r.width, c.y} : Vec2{c.x, r.y + f * r.height};
}

Vec2 Slider::HandleSize(const UiRect& r) const {
    // Each side falls back on its own: a horizontal 200 x 20 rect with no handle size set gets a
    // 30 x 30 handle.
    const float side = 1.5f * (horizontal() ? r.height : r.width);
    return {def_.handleSize.x > 0.f ? def_.handleSize.x : side,
            def_.handleSize.y > 0.f ? def_.handleSize.y : side};
}

UiRect Slider::HandleLayoutRect(const UiRect& r, float t) const {
    const Vec2 size = HandleSize(r);
    const Vec2 c = PointAt(r, t);
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

// The handle is tested too because it can overhang the rect: its centre sits on the edge at either
// extreme, and by default it is thicker than the track.
bool Slider::HitTest(const UiFrame& frame, Vec2 p) const {
    return frame.CanvasRect().Contains(p) ||
           ToCanvas(frame, HandleLayoutRect(frame.layout, normalizedValue())).Contains(p);
}

Vec2 Slider::ScreenPointOfValue(float v) const {
    const UiFrame f = Frame();
    const float range = def_.maxValue - def_.minValue;
    const float t = range > 0.f ? (Constrain(v) - def_.minValue) / range : 0.f;
    return UiScreen::Of(world()).CanvasToScreen(f.ToCanvas(PointAt(f.layout, t)));
}

UiRect Slider::HandleScreenRect() const {
    const UiFrame f = Frame();
    return UiScreen::Of(world()).CanvasRectToScreen(
        ToCanvas(f, HandleLayoutRect(f.layout, normalizedValue())));
}

// A second pointer is ignored while one is dragging. With the handle at 0.5 and a press on it at
// 0.53, grabOffset_ is -0.03, so the value stays put until the pointer moves.
void Slider::OnPointerDown(const PointerEvent& e) {
    if (!def_.interactable || dragging()) return;
    const UiFrame f = Frame();
    const Vec2 p = f.ToLayout(e.canvas);
    const float t = normalizedValue();
    // Grabbing the handle keeps it under the finger; pressing the track jumps to the point.
    grabOffset_ = HandleLayoutRect(f.layout, t).Contains(p) ? t - FractionAt(f.layout, p) : 0.f;
    // Set before Apply so that listeners already see dragging() as true.
    dragPointer_ = e.pointerId;
    Apply(ValueAt(FractionAt(f.layout, p) + grabOffset_), true);
}

void Slider::OnPointerMove(const PointerEvent& e) {
    if (e.pointerId != dragPointer_ || !def_.interactable) return;
    const UiFrame f = Frame();
    Apply(ValueAt(FractionAt(f.layout, f.ToLayout(e.canvas)) + grabOffset_), true);
}

void Slider::OnPointerUp(const PointerEvent& e, bool) {
    if (e.pointerId == dragPointer_) dragPointer_ = -1;
}

// Ends the drag but keeps the value reached; the one from before the press is not restored.
void Slider::OnPointerCancel(const PointerEvent& e) {
    if (e.pointerId == dragPointer_) dragPointer_ = -1;
}

void Slider::Paint(UiPainter& painter, const UiPaintContext& context, const UiFrame& frame) {
    const UiScreen& screen = context.screen;
    const UiRect r = frame.layout;
    const Color all = def_.interactable ? Color{} : def_.disabledTint;
    const float thickness = horizontal() ? r.height : r.width;
    // Corner radii need one factor for both axes, so the smaller scale is used, and its absolute
    // value keeps a mirrored widget's radius positive.
    const float unit = screen.scale() * std::min(std::abs(frame.scale.x), std::abs(frame.scale.y));
    const float t = normalizedValue();

    // One draw record is reused for all three shapes, so the fill inherits the track's corner
    // radius. The order matters: later shapes cover earlier ones.
    UiRectDraw d;
    d.source = &gameObject();
    d.rect = screen.CanvasRectToScreen(ToCanvas(frame, r));
    d.color = ui::Multiply(def_.trackColor, all);
    d.picture = def_.trackPicture;
    d.cornerRadius = def_.rounded ? thickness * 0.5f * unit : 0.f;
    if (!d.rect.empty()) painter.DrawRect(d);

    const Vec2 h = PointAt(r, t);
    UiRect fill = r;
    if (horizontal()) {
        // Reversed, the fill runs from the handle's centre to the far edge: at 0.25 on a 200 wide
        // rect it covers 150 to 200.
        fill =
            reversed() ? UiRect{h.x, r.y, r.max().x - h.x, r.height} : UiRect{r.x, r.y, h.x - r.x, r.height};
    } else {
        fill = reversed() ? UiRect{r.x, h.y, r.width, r.max().y - h.y} : UiRect{r.x, r.y, r.width, h.y - r.y};
    }
    d.rect = screen.CanvasRectToScreen(ToCanvas(frame, fill));
    d.color = ui::Multiply(def_.fillColor, all);
    d.picture = def_.fillPicture;
    if (!d.rect.empty()) painter.DrawRect(d);

    const UiRect handle = HandleLayoutRect(r, t);
    d.rect = screen.CanvasRectToScreen(ToCanvas(frame, handle));
    d.color = ui::Multiply(ui::Multiply(def_.handleColor, all), dragging() ? def_.pressedTint : Color{});
    d.picture = def_.handlePicture;
    d.cornerRadius = def_.rounded ? std::min(handle.width, handle.height) * 0.5f * unit : 0.f;
    if (d.rect.empty()) return;
    // Under the keyboard's focus the handle gets the focus ring of a button (Image), behind it.
    if (def_.interactable && context.ui.keyFocus() == this)
        ui::DrawRing(painter, d, ui::kFocusRingWidth * screen.scale(), ui::kFocusRing);
    painter.DrawRect(d);
}

void Slider::DumpFields(nlohmann::json& w) const {
    w["interactable"] = def_.interactable;
    w["value"] = value_;
    w["min"] = def_.minValue;
    w["max"] = def_.maxValue;
    w["wholeNumbers"] = def_.wholeNumbers;
    ui::PutRect(w, "handle", HandleScreenRect());
}

}  // namespace tg
