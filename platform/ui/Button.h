// A push button. It reports a press when a pointer goes down on it and a release when that pointer goes
// up or away (or the button is hidden while held); a click is a release over the button after a press
// on it. A button that is not interactable still catches pointers but does nothing and looks disabled.
// Shown = its object is active. It tints the Image on its own object: normal, pressed (while held and
// the pointer is over it) or disabled colour, multiplied into the Image's colour.
//
// Callbacks run inside UISystem's dispatch (start of the frame, or an automation call); they may change
// the tree freely, including hiding or destroying the button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/Math.h"
#include "ui/Widget.h"

namespace tg {

class Behaviour;
class Text;

struct ButtonDef {
    bool interactable = true;
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The screen's way back (close, cancel, pause): Escape and a controller's back button click it
    // when it is the frontmost such button in view (app/DesktopInput.h).
    bool goesBack = false;
};

class Button : public Widget {
  public:
    explicit Button(const ButtonDef& def = {});

    const char* kind() const override { return "button"; }

    bool interactable() const { return def_.interactable; }
    void SetInteractable(bool interactable) { def_.interactable = interactable; }
    const ButtonDef& def() const { return def_; }
    bool goesBack() const { return def_.goesBack; }
    void SetGoesBack(bool goesBack) { def_.goesBack = goesBack; }
    void SetColors(Color normal, Color pressed, Color disabled);

    // Held down by a pointer (reported pressed and not yet released).
    bool pressed() const { return pressPointer_ >= 0; }
    // The tint applied to the Image: disabled, pressed (held and over) or normal.
    Color tint() const;
    // The label: the first Text on this object or an active descendant; nullptr when there is none.
    const Text* label() const;

    std::vector<std::function<void()>> onClick;
    std::vector<std::function<void()>> onPress;
    std::vector<std::function<void()>> onRelease;
    // Adds a click callback that calls the method `method` of `target` (Behaviour::Method), if the
    // behaviour still exists then.
    void AddClickCall(Behaviour& target, std::string method);

  protected:
    bool HandlesPointer() const override { return true; }
    bool YieldsDragToScroll() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool over) override;
    void OnPointerCancel(const PointerEvent& e) override;
    int kindRank() const override { return 4; }
    void DumpFields(nlohmann::json& widget) const override;

  private:
    void EndPress();

    ButtonDef def_;
    int pressPointer_ = -1;
    bool over_ = false;
};

}  // namespace tg
