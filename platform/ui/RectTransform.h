// The rectangle of an interface object, laid out against its parent's rectangle:
//   anchorMin / anchorMax  corners of the anchor box, as fractions (0..1) of the parent rect, y up;
//   pivot                  the point of this rect (fractions of its size) that anchoredPosition places
//                          and that scaling is about;
//   anchoredPosition       the pivot's offset from the pivot point of the anchor box, reference units, y up;
//   sizeDelta              size minus the anchor box size, reference units (with both anchors at one
//                          point it is simply the size).
// The object's local position x, y IS its anchored position (so moving the object moves the widget) and
// its local scale x, y scales the rect and its children about the pivot. Rotation is ignored. Reparent
// interface objects with keepWorld = false.
//
// An object under a Canvas without a RectTransform takes its parent's rect. The Canvas object's rect is
// always the whole window in reference units (see UiScreen).
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "ui/UiFrame.h"
#include "ui/UiRect.h"

namespace tg {

class GameObject;

struct RectTransformDef {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 sizeDelta{100.f, 100.f};

    // A rect of `size` whose pivot sits `position` away from the point `anchor` of the parent.
    static RectTransformDef At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        return {anchor, anchor, pivot, position, size};
    }
    // Fills the parent, `inset` reference units in from each edge.
    static RectTransformDef Fill(float inset = 0.f) {
        return {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-2.f * inset, -2.f * inset}};
    }
};

class RectTransform : public Component {
  public:
    explicit RectTransform(const RectTransformDef& def = {}) : def_(def) {}

    Vec2 anchorMin() const { return def_.anchorMin; }
    Vec2 anchorMax() const { return def_.anchorMax; }
    Vec2 pivot() const { return def_.pivot; }
    Vec2 sizeDelta() const { return def_.sizeDelta; }
    Vec2 anchoredPosition() const;
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
    void SetPivot(Vec2 pivot) { def_.pivot = pivot; }
    void SetSizeDelta(Vec2 sizeDelta) { def_.sizeDelta = sizeDelta; }
    void SetAnchoredPosition(Vec2 position);
    // Sets sizeDelta so that the rect is `size` reference units at the parent's current size.
    void SetSize(Vec2 size);

    // The rect in canvas space and in screen pixels, from the current tree and window size.
    UiFrame Frame() const;
    UiRect CanvasRect() const { return Frame().CanvasRect(); }
    UiRect ScreenRect() const;
    Vec2 ScreenCenter() const { return ScreenRect().center(); }
    // The pivot in canvas space / screen pixels.
    Vec2 CanvasPivot() const;
    // Moves the object so that its pivot lands on the point (canvas space / screen pixels).
    void SetCanvasPosition(Vec2 canvasPoint);
    void SetScreenPosition(Vec2 screenPoint);

    // Frame of `object` given the frame of its parent: through its RectTransform, or the parent's
    // frame unchanged when it has none.
    static UiFrame ChildFrame(const UiFrame& parent, const GameObject& object);
    // Frame of any object from the tree: the nearest Canvas ancestor (or the window) down to it.
    static UiFrame FrameOf(const GameObject& object);

    void DumpState(nlohmann::json& entry) const override;

  protected:
    void OnAttached() override;

  private:
    // Where the pivot sits in the parent's layout units, and this rect's size, for the parent's rect.
    void Place(const UiRect& parentLayout, Vec2& pivotPoint, Vec2& size) const;

    RectTransformDef def_;
};

}  // namespace tg
