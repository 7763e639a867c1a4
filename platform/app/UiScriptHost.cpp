/*
 * Forwards script commands to the world's UI automation and converts its results into the script's
 * own result type. Keys go to the desktop input instead, and aiming is worked out here as a drag
 * to a projected point.
 */
#include "UiScriptHost.h"

#include "DesktopInput.h"
#include "render/WindowEvent.h"
#include "runtime/Camera.h"
#include "runtime/World.h"
#include "ui/DragArea.h"
#include "ui/UISystem.h"
#include "ui/UiAutomation.h"

namespace tg {

namespace {
ActionResult From(const AutomationResult& r) {
    return r.ok ? ActionResult{} : ActionResult::Fail(r.error);
}
}  // namespace

ActionResult UiScriptHost::Click(const std::string& name) {
    return From(UiAutomation::Of(world_).Click(name));
}
ActionResult UiScriptHost::Press(const std::string& name) {
    return From(UiAutomation::Of(world_).Press(name));
}
ActionResult UiScriptHost::Release(const std::string& name) {
    return From(UiAutomation::Of(world_).Release(name));
}
ActionResult UiScriptHost::Drag(const std::string& name, Vec2 to) {
    return From(UiAutomation::Of(world_).Drag(name, to));
}
ActionResult UiScriptHost::Slider(const std::string& name, float value) {
    return From(UiAutomation::Of(world_).SetSlider(name, value));
}
ActionResult UiScriptHost::Joystick(const std::string& name, Vec2 input) {
    return From(UiAutomation::Of(world_).PushJoystick(name, input));
}
ActionResult UiScriptHost::Type(const std::string& name, const std::string& text) {
    return From(UiAutomation::Of(world_).Type(name, text));
}

// A tap sends both events within this one call, down before up. Down leaves the key held until a
// later Up.
ActionResult UiScriptHost::Key(const std::string& key, KeyAction action) {
    // Qualified because a plain Key inside this class means the method.
    const std::optional<tg::Key> k = KeyFromName(key);
    if (!k) return ActionResult::Fail("key: unknown key '" + key + "'");
    DesktopInput& input = DesktopInput::Of(world_);
    if (action != KeyAction::Up) input.KeyDown(*k, false, 0);
    if (action != KeyAction::Down) input.KeyUp(*k);
    return {};
}

// The point passes through two conversions: the camera projects it to screen coordinates, then the
// UI system turns those into the reference coordinates that Drag takes. Each missing piece gets
// its own error, and nothing is dragged.
ActionResult UiScriptHost::Aim(Vec3 tablePoint) {
    auto* area = world_.FindObjectOfType<DragArea>();
    if (!area) return ActionResult::Fail("aim: there is no active drag area on the screen");
    Camera* cam = Camera::Main(world_);
    if (!cam) return ActionResult::Fail("aim: there is no active camera");
    auto screen = cam->WorldToScreenPoint(tablePoint, world_.screenSize());
    if (!screen) return ActionResult::Fail("aim: that table point is behind the camera");
    const Vec2 to = world_.GetSystem<UISystem>().ScreenToReference(*screen);
    return From(UiAutomation::Of(world_).Drag(area->gameObject(), to));
}

}  // namespace tg
