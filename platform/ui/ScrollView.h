// A vertical scroll view. Its object's rect is a window onto a content taller than it: the content is
// one child object (SetContent), laid out against the view's rect from its top, whose own children are
// the entries; scrolling moves the content up and down. Everything below the view is painted and
// hit-tested only inside the view's rect, so an entry scrolled out of view is neither seen nor pressed.
//
// It scrolls by a drag on it, also one that starts on a button inside it: once that pointer has moved
// further than `dragThreshold` the button lets go without a click and the view takes the pointer
// (UISystem); by the mouse wheel over it (UISystem::Scroll); and by ScrollTo / ScrollBy. While the
// content reaches below the view a thin bar on its right shows where the view is.
//
// The offset is in the view's layout units (reference units unless an ancestor is scaled), from 0 (the
// top of the content at the top of the view) to maxOffset(). Entries added or removed leave it as it
// was; ScrollBy(0) brings it back inside a content that got shorter.
#pragma once

#include "runtime/Math.h"
#include "runtime/Ref.h"
#include "ui/Widget.h"

namespace tg {

class GameObject;

struct ScrollViewDef {
    float wheelStep = 60.f;      // layout units per wheel notch
    float dragThreshold = 12.f;  // reference units a press on a button inside moves before it scrolls
    float bottomPadding = 0.f;   // room kept below the lowest entry, layout units
    float barWidth = 6.f;        // the position bar's width, layout units (0: no bar)
    Color barColor{1.f, 1.f, 1.f, 0.35f};
};

class ScrollView : public Widget {
  public:
    explicit ScrollView(const ScrollViewDef& def = {});

    const char* kind() const override { return "scroll"; }
    bool ClipsChildren() const override { return true; }

    // The child object that moves; its RectTransform's anchored position is the scroll.
    void SetContent(GameObject& content);
    GameObject* content() const { return content_.get(); }

    float offset() const { return offset_; }
    // How far the lowest active entry reaches below the bottom of the view at offset 0; 0 when all fit.
    float maxOffset() const;
    // Clamped into 0..maxOffset().
    void ScrollTo(float offset);
    void ScrollBy(float delta) { ScrollTo(offset_ + delta); }
    // Wheel notches, positive away from the user: the content moves down, showing what is above.
    void Wheel(float notches);

    float dragThreshold() const { return def_.dragThreshold; }
    // Whether the canvas point is inside the view (what is outside of it cannot be pressed).
    bool Contains(Vec2 canvasPoint) const { return CanvasRect().Contains(canvasPoint); }

  protected:
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool over) override;
    void OnPointerCancel(const PointerEvent& e) override;
    void Paint(UiPainter& painter, const UiPaintContext& context, const UiFrame& frame) override;
    int kindRank() const override { return 3; }
    void DumpFields(nlohmann::json& widget) const override;

  private:
    ScrollViewDef def_;
    ObjectRef content_;
    float offset_ = 0.f;
    int dragPointer_ = -1;
    float lastCanvasY_ = 0.f;
};

}  // namespace tg
