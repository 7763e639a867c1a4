// Base of the interface components that draw or take pointer input (Image, Text, Button, Slider,
// InputField, DragArea, Joystick). A widget's rect is its object's rect (RectTransform). Widgets take
// part in painting and hit-testing only while their object is active in the scene.
//
// Hit-testing: the topmost raycast target under a pointer is hit; the pointer then goes to the first
// widget that handles pointers on that object or its ancestors (a Button's child icon passes its press
// to the Button). A hit with no handler is simply consumed: that is how a full-screen Image blocks input.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "runtime/Component.h"
#include "ui/PointerEvent.h"
#include "ui/UiFrame.h"
#include "ui/UiPaintContext.h"
#include "ui/UiRect.h"

namespace tg {

class UiPainter;
class UISystem;

class Widget : public Component {
  public:
    // Short name of the widget type in state dumps ("image", "button", ...).
    virtual const char* kind() const = 0;

    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    // The object is active in the scene.
    bool shown() const;
    // Whatever is below this widget's object is painted and hit only inside its rect (ScrollView).
    virtual bool ClipsChildren() const { return false; }

    UiFrame Frame() const;
    UiRect CanvasRect() const { return Frame().CanvasRect(); }
    UiRect ScreenRect() const;
    Vec2 ScreenCenter() const { return ScreenRect().center(); }

    // Merges this widget into entry["widget"]: kind (the most specific widget of the object wins),
    // shown, screen rect, then the widget's own fields.
    void DumpState(nlohmann::json& entry) const final;

  protected:
    explicit Widget(bool raycastTarget) : raycastTarget_(raycastTarget) {}

    friend class UISystem;
    friend class UiAutomation;

    // Whether a canvas point is on this widget, given its frame.
    virtual bool HitTest(const UiFrame& frame, Vec2 canvasPoint) const;
    // True for widgets that take pointer presses (they receive the events below).
    virtual bool HandlesPointer() const { return false; }
    // A pointer went down on this widget; it keeps sending here until it goes up or away.
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerMove(const PointerEvent&) {}
    // `over`: the widget that would take a press at the release point is this one.
    virtual void OnPointerUp(const PointerEvent&, bool /*over*/) {}
    // The pointer went away, or this widget was hidden while held.
    virtual void OnPointerCancel(const PointerEvent&) {}
    // Emits this widget's shapes; the frame is the object's.
    virtual void Paint(UiPainter&, const UiPaintContext&, const UiFrame&) {}
    // A press on this widget inside a ScrollView turns into a scroll once the pointer moves away far
    // enough: the widget gets OnPointerCancel and the view the pointer (Button).
    virtual bool YieldsDragToScroll() const { return false; }
    // Ranking of `kind` when several widgets share an object: the highest names the object.
    virtual int kindRank() const { return 2; }
    virtual void DumpFields(nlohmann::json& /*widget*/) const {}

    // The interface system, created on first use.
    UISystem& ui() const;

  private:
    bool raycastTarget_;
};

}  // namespace tg
