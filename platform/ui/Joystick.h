// The on-screen spin joystick. A pointer pressed on it steers it: every move sets the input from the
// pointer's offset from the joystick's centre (JoystickMath.h), places the handle, and calls onDrag with
// the input (also on the press itself). Lifting the pointer does nothing: handle and input stay where
// they were until Reset(). The handle is a child object named handleName (the game's "HandleJoystick")
// whose RectTransform's anchored position is set; the look is Images on the joystick and the handle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/Math.h"
#include "runtime/Ref.h"
#include "ui/JoystickMath.h"
#include "ui/Widget.h"

namespace tg {

class RectTransform;

struct JoystickDef {
    float radius = 0.f;  // reference units; <= 0: half the smaller side of the joystick's rect
    float deadZone = 0.f;
    JoystickAxis axis = JoystickAxis::Both;
    bool snap = false;
    float handleRange = 1.f;
    bool interactable = true;
    std::string handleName = "HandleJoystick";
};

class Joystick : public Widget {
  public:
    explicit Joystick(const JoystickDef& def = {});

    const char* kind() const override { return "joystick"; }

    Vec2 input() const { return input_; }
    float horizontal() const { return input_.x; }
    float vertical() const { return input_.y; }
    // Input to zero and the handle back to the centre.
    void Reset();

    const JoystickDef& def() const { return def_; }
    JoystickDef& def() { return def_; }
    bool interactable() const { return def_.interactable; }
    void SetInteractable(bool interactable) { def_.interactable = interactable; }
    // Radius in reference units (layout units of the joystick).
    float radius() const;
    // The handle's RectTransform, or nullptr when there is no child of that name with one.
    RectTransform* handle() const;
    bool held() const { return pointer_ >= 0; }

    // Screen point a pointer must be at for `input`.
    Vec2 ScreenPointForInput(Vec2 input) const;

    std::vector<std::function<void(Vec2)>> onDrag;

  protected:
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool over) override;
    void OnPointerCancel(const PointerEvent& e) override;
    int kindRank() const override { return 4; }
    void DumpFields(nlohmann::json& widget) const override;

  private:
    void Steer(const PointerEvent& e);
    void PlaceHandle();

    JoystickDef def_;
    Vec2 input_{0.f};
    int pointer_ = -1;
    mutable Ref<RectTransform> handle_;
};

}  // namespace tg
