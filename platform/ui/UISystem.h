// The interface system: pointer, text and key input for the widgets, keyboard focus and painting.
// Created on first use (World::GetSystem<UISystem>()). The automation actions are UiAutomation's.
//
// Input: the program pushes events as they arrive (pointer 0 = the mouse, each finger its own id; screen
// pixels, origin top left, y down). BeginFrame dispatches them in order. A pointer that goes down on a
// widget is captured by it: moves and the release go to that widget wherever the pointer is, so one
// finger can hold a button while another drags elsewhere. Hit-testing runs from the top: higher canvas
// sort order first, and within a canvas later siblings and children above their parents (see Widget.h).
//
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Math.h"
#include "runtime/Ref.h"
#include "runtime/System.h"
#include "ui/AutomationResult.h"
#include "ui/PointerEvent.h"
#include "ui/UiInputEvent.h"
#include "ui/UiScreen.h"

namespace tg {

class Button;
class Canvas;
class GameObject;
class ScrollView;
class InputField;
class TextShaper;
class UiPainter;
class Widget;
struct UiFrame;
struct UiPaintContext;

// What is under a screen point: the topmost raycast target and the widget that takes its pointer
// (null when the target blocks without handling, e.g. a plain Image).
struct UiHit {
    GameObject* object = nullptr;
    Widget* widget = nullptr;
    Widget* handler = nullptr;
    explicit operator bool() const { return object != nullptr; }
};

class UISystem : public System {
  public:
    explicit UISystem(World& world);
    ~UISystem() override;

    // --- input ---
    void PushPointerDown(int pointerId, Vec2 screen);
    void PushPointerMove(int pointerId, Vec2 screen);
    void PushPointerUp(int pointerId, Vec2 screen);
    void PushPointerCancel(int pointerId);
    void PushTextInput(std::string_view utf8);
    void PushTextEditing(std::string_view composition, int cursor = 0, int length = 0);
    void PushKey(UiKey key);
    void Push(UiInputEvent event);
    // Every pointer held goes away (the window lost focus).
    void CancelAllPointers();
    // Dispatches the queued events now (BeginFrame does this each frame).
    void DispatchPending();
    size_t pendingEvents() const { return queue_.size(); }

    // Mouse wheel notches (positive away from the user) at a screen point: the scroll view under it
    // scrolls, at once. False when there is none (the wheel may then mean something else).
    bool Scroll(Vec2 screen, float notches);

    // Keys pressed while no input field has the focus (e.g. Escape as "back").
    std::vector<std::function<void(UiKey)>> onUnhandledKey;

    // --- queries ---
    UiScreen screen() const { return UiScreen::Of(world()); }
    UiHit HitTest(Vec2 screen) const;
    // Some raycast target of the interface is under the point (so the scene should not take it).
    bool IsOverUi(Vec2 screen) const { return bool(HitTest(screen)); }
    bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) > 0; }
    // Where the pointer was last seen while down (the origin when it is up).
    Vec2 PointerPosition(int pointerId) const;
    // How many pointers went down so far, wherever they landed, and where the last one did (screen
    // pixels): a note that takes no touch can tell it was tapped while the tap goes on to what lies under.
    uint64_t pointerDownCount() const { return pointerDowns_; }
    Vec2 lastPointerDown() const { return lastPointerDown_; }
    // The widget pointer `pointerId` is captured by; nullptr when it is up or went down on nothing.
    Widget* CaptureOf(int pointerId) const;
    // Active canvases, bottom first.
    std::vector<Canvas*> canvases() const;

    // --- keyboard focus ---
    InputField* focusedField() const;
    // An input field has the focus: the program should have text input (and any input method) on.
    bool wantsTextInput() const { return focusedField() != nullptr; }
    // The focused field's screen rect (for placing an input method's window); empty when none.
    UiRect textInputRect() const;
    void Focus(InputField& field);
    // Ends editing of the focused field, if any.
    void ClearFocus();
    // The button or slider the keyboard is on (arrows and Tab move it, Enter and Space press a button,
    // Left and Right move a slider: app/DesktopInput); null when none. Painted with a ring; dropped when
    // the widget is hidden. A text field's focus is the field focus above, apart from this one.
    Widget* keyFocus() const;
    void SetKeyFocus(Widget* widget);
    Button* focusedButton() const;  // the key focus when it is a button

    // The widget under the mouse while no button of it is held (painted as hovered); null when none.
    Widget* hovered() const;

    // --- painting ---
    // Emits every visible widget: canvases bottom first, each tree parents first.
    void Paint(UiPainter& painter);

    // --- text measuring ---
    // The shaper used to measure labels (best fit, input fields). Not owned; must outlive this system
    // or be replaced. Without one the system makes its own on first use.
    void SetTextShaper(TextShaper* shaper) { shaper_ = shaper; }
    TextShaper& textShaper();

    // Centre of the object's rect, screen pixels.
    Vec2 ScreenPointOf(const GameObject& object) const;
    Vec2 ReferenceToScreen(Vec2 reference) const { return screen().ReferenceToScreen(reference); }
    Vec2 ScreenToReference(Vec2 screenPoint) const { return screen().ScreenToReference(screenPoint); }

    // --- the frame ---
    void BeginFrame(float dt) override;
    void OnSceneUnload() override;
    int order() const override { return -100; }

  private:
    friend class Canvas;

    struct Pointer {
        Ref<Widget> target;
        Vec2 last{0.f};
        Vec2 press{0.f};
    };

    // Topmost raycast target at `canvasPoint` under `object` (whose frame is `frame`): children above
    // their parent, later siblings above earlier ones; nested canvases are separate layers.
    static bool HitWalk(GameObject& object, const UiFrame& frame, Vec2 canvasPoint, UiHit& out);
    static void PaintWalk(GameObject& object, const UiFrame& frame, UiPainter& painter,
                          const UiPaintContext& context);
    // The scroll view that `widget` lies inside, if any, when the pointer moved far enough from its
    // press to scroll it; the pointer then belongs to the view.
    ScrollView* ScrollTakingDrag(const Widget& widget, const Pointer& pointer, Vec2 screen) const;
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void Process(const UiInputEvent& e);
    void PointerDown(int id, Vec2 screen);
    void PointerMove(int id, Vec2 screen);
    void PointerUp(int id, Vec2 screen);
    void PointerCancel(int id);
    PointerEvent MakeEvent(int id, Vec2 screen, const Pointer& p) const;
    // Cancels captures held by hidden widgets and drops the focus of a hidden field.
    void CheckCaptures();
    void EndFocus(bool notify);

    std::deque<UiInputEvent> queue_;
    std::unordered_map<int, Pointer> pointers_;
    std::vector<Canvas*> canvases_;  // registered while active; removed before they are destroyed
    Ref<InputField> focus_;
    Ref<Widget> keyFocus_;
    Ref<Widget> hovered_;
    TextShaper* shaper_ = nullptr;
    std::unique_ptr<TextShaper> ownShaper_;
    uint64_t pointerDowns_ = 0;
    Vec2 lastPointerDown_{0.f};
};

}  // namespace tg
