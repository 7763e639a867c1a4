// The automation actions on widgets (script commands, desktop keys that stand for a pointer): each
// finds its widget, checks that a finger could reach it, then acts through the interface's own input
// path: it pushes pointer and text events at the widget's screen position and dispatches them at once,
// so a covered button's click lands on the cover. Each action says why it did not have its effect.
// One per world (UiAutomation::Of), so a press made by one caller can be released by another.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/Math.h"
#include "runtime/System.h"
#include "ui/AutomationResult.h"
#include "ui/PointerEvent.h"

namespace tg {

class GameObject;
class UISystem;
class Widget;

class UiAutomation final : public System {
  public:
    explicit UiAutomation(World& world);
    static UiAutomation& Of(World& world);

    AutomationResult Click(GameObject& object);
    AutomationResult Press(GameObject& object);
    AutomationResult Release(GameObject& object);
    // Down at the widget's centre, a few moves to `toReference` (reference pixels: the 1280 x 720
    // screen, origin top left, y down, stretched to the window), then up there.
    AutomationResult Drag(GameObject& object, Vec2 toReference);
    // Drags the handle to the value's place, then sets the exact value.
    AutomationResult SetSlider(GameObject& object, float value);
    // A drag from the joystick's centre to centre + input * radius.
    AutomationResult PushJoystick(GameObject& object, Vec2 input);
    // Click to focus, the text as one text-input event, then Enter.
    AutomationResult Type(GameObject& object, std::string_view utf8);
    // The same by object name: the first active object with that name.
    AutomationResult Click(std::string_view name);
    AutomationResult Press(std::string_view name);
    AutomationResult Release(std::string_view name);
    AutomationResult Drag(std::string_view name, Vec2 toReference);
    AutomationResult SetSlider(std::string_view name, float value);
    AutomationResult PushJoystick(std::string_view name, Vec2 input);
    AutomationResult Type(std::string_view name, std::string_view utf8);

    // Presses made before a scene load are forgotten with the scene's pointers.
    void OnSceneUnload() override { pressed_.clear(); }

  private:
    UISystem& ui() const;
    AutomationResult Find(std::string_view name, GameObject*& out) const;
    // Fails unless `object` is shown, on screen, and `widget` is not null; `what` names the widget type.
    AutomationResult Reachable(const GameObject& object, const Widget* widget, const char* what) const;
    // Empty when a press at `screen` reaches `widget`; otherwise "NAME is covered by OTHER".
    std::string CoverError(const GameObject& object, const Widget& widget, Vec2 screen) const;
    int NewPointer();
    void Stroke(int pointer, Vec2 from, Vec2 to, bool lift);

    std::unordered_map<uint64_t, int> pressed_;  // object serial -> pointer that pressed it
    int nextPointer_ = kFirstAutomationPointer;
};

}  // namespace tg
