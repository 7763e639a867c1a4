// What the automation script needs from the interface layer and the window. The program plugs in the
// real implementation (widgets through the same input path as a pointer, screenshots of the window);
// this base answers every call with a clear error, so a build or run without that layer fails loudly.
#pragma once

#include <string>

#include "runtime/Math.h"

namespace tg {

struct ActionResult {
    bool ok = true;
    std::string error;
    static ActionResult Fail(std::string why) { return {false, std::move(why)}; }
};

// What a script does with a key: press and release it, press and hold it, let it go.
enum class KeyAction { Tap, Down, Up };

class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    virtual ActionResult Click(const std::string& name) { return Missing("click " + name); }
    virtual ActionResult Press(const std::string& name) { return Missing("press " + name); }
    virtual ActionResult Release(const std::string& name) { return Missing("release " + name); }
    // `to` in reference pixels (1280 x 720, origin top left).
    virtual ActionResult Drag(const std::string& name, Vec2 to) {
        return Missing("drag " + name + " " + Xy(to));
    }
    virtual ActionResult Aim(Vec3) { return Missing("aim"); }
    virtual ActionResult Slider(const std::string& name, float) { return Missing("slider " + name); }
    virtual ActionResult Joystick(const std::string& name, Vec2) { return Missing("joystick " + name); }
    virtual ActionResult Type(const std::string& name, const std::string&) { return Missing("type " + name); }
    // `key` is a name ParseScript accepted (render/WindowEvent.h KeyFromName).
    virtual ActionResult Key(const std::string& key, KeyAction) { return Missing("key " + key); }
    virtual ActionResult Screenshot(const std::string&) {
        return ActionResult::Fail("screenshot needs a window; run without --headless");
    }

  protected:
    static std::string NoUi(const std::string& what) {
        return what + ": the interface layer is not built into this program";
    }
    static ActionResult Missing(const std::string& what) { return ActionResult::Fail(NoUi(what)); }
    static std::string Xy(Vec2 v) { return std::to_string(v.x) + " " + std::to_string(v.y); }
};

}  // namespace tg
