/*
 * Works out where an interface object lies by walking from the object up to a Canvas or root and
 * applying each RectTransform on the way back down. Nothing is cached, so each query reflects the
 * tree and window as they are at that moment. Place yields pivot and size in the parent's layout
 * units, and ChildFrame adds the local scale. SetSize and SetCanvasPosition run the same maths
 * backwards to find the stored values.
 */
#include "ui/RectTransform.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "src/WidgetDump.h"
#include "ui/Canvas.h"
#include "ui/UiScreen.h"

namespace tg {

void RectTransform::OnAttached() {
    // The anchored position lives in the object's local position from now on.
    SetAnchoredPosition(def_.anchoredPosition);
}

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 p = gameObject().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    GameObject& o = gameObject();
    o.SetLocalPosition({position.x, position.y, o.localPosition().z});
}

void RectTransform::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    def_.anchorMin = anchorMin;
    def_.anchorMax = anchorMax;
}

// Under a parent 800 wide with anchors 0 and 1, a width of 600 stores -200. The rect keeps
// following its parent, so a later parent resize changes the size again.
void RectTransform::SetSize(Vec2 size) {
    const GameObject* parent = gameObject().parent();
    const Vec2 parentSize = parent ? FrameOf(*parent).layout.size() : UiScreen::Of(world()).canvasSize();
    def_.sizeDelta = size - (def_.anchorMax - def_.anchorMin) * parentSize;
}

// With a parent from 0 to 400, anchors 0.25 and 0.75 and sizeDelta 20, the anchor box is 100 to
// 300 and the size 220; a pivot of 0.5 lands at 200 plus the anchored position. A size that would
// be negative becomes 0.
void RectTransform::Place(const UiRect& parentLayout, Vec2& pivotPoint, Vec2& size) const {
    const Vec2 lo = parentLayout.min() + def_.anchorMin * parentLayout.size();
    const Vec2 hi = parentLayout.min() + def_.anchorMax * parentLayout.size();
    size = glm::max(hi - lo + def_.sizeDelta, Vec2(0.f));
    pivotPoint = lo + (hi - lo) * def_.pivot + anchoredPosition();
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const GameObject& object) {
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) return parent;
    Vec2 pivotPoint, size;
    rt->Place(parent.layout, pivotPoint, size);
    const Vec2 s{object.localScale().x, object.localScale().y};
    // The origin makes up for the scale so that the pivot stays put: with pivot 100, scale 0.5 and
    // an unscaled parent at 0, the origin is 50, so 100 still shows at 100 and 140 shows at 120.
    UiFrame f;
    // Scale about the pivot: layout point q shows at parent.ToCanvas(pivot + s * (q - pivot)).
    f.origin = parent.origin + parent.scale * pivotPoint * (Vec2(1.f) - s);
    f.scale = parent.scale * s;
    const Vec2 min = pivotPoint - rt->def_.pivot * size;
    f.layout = {min.x, min.y, size.x, size.y};
    return f;
}

UiFrame RectTransform::FrameOf(const GameObject& object) {
    // A Canvas ends the walk even when it has a parent, so nothing above it affects its children.
    if (object.GetComponent<Canvas>() || !object.parent()) {
        UiFrame root;
        root.layout = UiScreen::Of(object.world()).canvasRect();
        // A root without a Canvas is still laid out against the window.
        return object.GetComponent<Canvas>() ? root : ChildFrame(root, object);
    }
    return ChildFrame(FrameOf(*object.parent()), object);
}

UiFrame RectTransform::Frame() const {
    return FrameOf(gameObject());
}

UiRect RectTransform::ScreenRect() const {
    return UiScreen::Of(world()).CanvasRectToScreen(CanvasRect());
}

Vec2 RectTransform::CanvasPivot() const {
    const UiFrame f = Frame();
    return f.ToCanvas(f.layout.min() + def_.pivot * f.layout.size());
}

void RectTransform::SetCanvasPosition(Vec2 canvasPoint) {
    const GameObject* parent = gameObject().parent();
    UiFrame pf;
    if (parent && !gameObject().GetComponent<Canvas>()) {
        pf = FrameOf(*parent);
    } else {
        pf.layout = UiScreen::Of(world()).canvasRect();
    }
    Vec2 pivotPoint, size;
    Place(pf.layout, pivotPoint, size);
    // The distance is taken in the parent's layout units, where anchored positions live: under a
    // scale of 2, a move of 20 canvas units adds 10. The object's own scale plays no part because
    // it leaves the pivot in place.
    const Vec2 target = pf.ToLayout(canvasPoint);
    SetAnchoredPosition(anchoredPosition() + (target - pivotPoint));
}

void RectTransform::SetScreenPosition(Vec2 screenPoint) {
    SetCanvasPosition(UiScreen::Of(world()).ScreenToCanvas(screenPoint));
}

void RectTransform::DumpState(nlohmann::json& entry) const {
    nlohmann::json& w = ui::WidgetEntry(entry, "rect", 0);
    w["shown"] = gameObject().activeInHierarchy();
    ui::PutRect(w, "rect", ScreenRect());
    ui::PutVec2(w, "anchoredPosition", anchoredPosition());
}

}  // namespace tg
