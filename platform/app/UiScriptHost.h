// The automation script's widget commands, carried out by the interface layer through the same input
// path as a real pointer (a click on a covered button hits the cover).
#pragma once

#include "ScriptHost.h"

namespace tg {

class World;

class UiScriptHost : public ScriptHost {
  public:
    explicit UiScriptHost(World& world) : world_(world) {}
    ActionResult Click(const std::string& name) override;
    ActionResult Press(const std::string& name) override;
    ActionResult Release(const std::string& name) override;
    ActionResult Drag(const std::string& name, Vec2 to) override;
    // A drag on the table's drag area to where (x, 0, z) shows in the main camera.
    ActionResult Aim(Vec3 tablePoint) override;
    ActionResult Slider(const std::string& name, float value) override;
    ActionResult Joystick(const std::string& name, Vec2 input) override;
    ActionResult Type(const std::string& name, const std::string& text) override;
    // Through DesktopInput, as the window's key events go.
    ActionResult Key(const std::string& key, KeyAction action) override;

  protected:
    World& world_;
};

}  // namespace tg
