/*
 * Keeps a scroll offset and writes it to the content's anchored y, which lifts the content as the
 * offset grows. Drag, wheel and SetContent all go through ScrollTo, the one place that changes
 * offset_ and clamps it. The limit is measured from the live layout on each call, so it needs no
 * update when entries change. Canvas distances are divided by the view's vertical scale to get
 * layout units.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/GameObject.h"
#include "src/WidgetDump.h"
#include "ui/RectTransform.h"
#include "ui/UiPainter.h"

namespace tg {

namespace {

// Canvas units per layout unit of the view, vertically.
float VerticalScale(const UiFrame& frame) {
    // A mirrored view still gives a positive scale, and a scale of zero becomes 1 so that callers
    // can divide by it.
    const float s = std::abs(frame.scale.y);
    return s > 0.f ? s : 1.f;
}

}  // namespace

ScrollView::ScrollView(const ScrollViewDef& def) : Widget(true), def_(def) {}

void ScrollView::SetContent(GameObject& content) {
    content_.Reset(&content);
    ScrollTo(0.f);
}

// Content and entries move together, so the measured depth does not depend on the current offset.
// With the content's top at 500, the lowest entry's bottom at -300 and padding 20, the depth is
// 820; a view 400 high leaves 420 to scroll.
float ScrollView::maxOffset() const {
    GameObject* c = content_.get();
    if (!c || !c->alive()) return 0.f;
    const UiFrame view = Frame();
    const UiRect viewRect = view.CanvasRect();
    const UiRect contentRect = RectTransform::FrameOf(*c).CanvasRect();
    // The content's top sits `offset_` above the view's top; the entries hang below it.
    float lowest = contentRect.max().y;
    for (const GameObject* e : c->children())
        if (e->alive() && e->activeSelf())
            lowest = std::min(lowest, RectTransform::FrameOf(*e).CanvasRect().y);
    const float depth = (contentRect.max().y - lowest) / VerticalScale(view) + def_.bottomPadding;
    return std::max(0.f, depth - viewRect.height / VerticalScale(view));
}

void ScrollView::ScrollTo(float offset) {
    // NaN would pass through the clamp and stay in offset_.
    if (!std::isfinite(offset)) return;
    offset_ = std::clamp(offset, 0.f, maxOffset());
    if (GameObject* c = content_.get())
        if (auto* rt = c->GetComponent<RectTransform>())
            rt->SetAnchoredPosition({rt->anchoredPosition().x, offset_});
}

void ScrollView::Wheel(float notches) {
    if (std::isfinite(notches)) ScrollBy(-notches * def_.wheelStep);
}

void ScrollView::OnPointerDown(const PointerEvent& e) {
    if (dragPointer_ >= 0) return;
    dragPointer_ = e.pointerId;
    lastCanvasY_ = e.canvas.y;
}

void ScrollView::OnPointerMove(const PointerEvent& e) {
    if (e.pointerId != dragPointer_) return;
    // The content follows the finger: up the screen scrolls towards the bottom of the list.
    ScrollBy((e.canvas.y - lastCanvasY_) / VerticalScale(Frame()));
    // Updated even when the offset was clamped, so turning back at either end moves the content at
    // once.
    lastCanvasY_ = e.canvas.y;
}

void ScrollView::OnPointerUp(const PointerEvent& e, bool) {
    if (e.pointerId == dragPointer_) dragPointer_ = -1;
}

void ScrollView::OnPointerCancel(const PointerEvent& e) {
    if (e.pointerId == dragPointer_) dragPointer_ = -1;
}

void ScrollView::Paint(UiPainter& painter, const UiPaintContext& context, const UiFrame& frame) {
    // Also the divisor for the thumb's position below, hence the early return when everything
    // fits.
    const float most = maxOffset();
    if (most <= 0.f || def_.barWidth <= 0.f) return;
    const UiRect view = frame.CanvasRect();
    const float s = VerticalScale(frame);
    const float visible = view.height / s;
    // The thumb is to the track what the view is to the whole content.
    const float thumb = view.height * visible / (visible + most);
    // At scale 1, a view 400 high with 600 to scroll has a thumb of 160. Offset 300 puts its top
    // 120 below the view's top, and offset 600 brings its lower edge to the view's bottom.
    const float top = view.max().y - (view.height - thumb) * (offset_ / most);
    const float w = def_.barWidth * std::abs(frame.scale.x);
    UiRectDraw d;
    d.rect = context.screen.CanvasRectToScreen({view.max().x - w, top - thumb, w, thumb});
    d.color = def_.barColor;
    d.cornerRadius = d.rect.width * 0.5f;
    d.source = &gameObject();
    if (!d.rect.empty()) painter.DrawRect(d);
}

void ScrollView::DumpFields(nlohmann::json& w) const {
    w["offset"] = ui::Round2(offset_);
    w["maxOffset"] = ui::Round2(maxOffset());
}

}  // namespace tg
