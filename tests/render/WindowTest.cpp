// Opening a window where none can be opened fails with a reason instead of crashing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "render/Renderer.h"
#include "render/Window.h"

namespace tg {
namespace {

TEST(Window, OpenWithoutAUsableDisplayFailsCleanly) {
    // The dummy video driver has windows but no OpenGL: the same path as a machine without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Window w;
    WindowOptions o;
    o.hidden = true;
    EXPECT_FALSE(w.Open(o));
    EXPECT_FALSE(w.isOpen());
    EXPECT_FALSE(w.error().empty());
    // Everything else is a harmless no-op on a closed window.
    EXPECT_TRUE(w.PollEvents().empty());
    w.Swap();
    w.SetFullscreen(true);
    EXPECT_FALSE(w.fullscreen());

    Renderer r;
    std::string logged;
    RendererOptions ro;
    ro.log = [&](std::string_view line) { logged = std::string(line); };
    EXPECT_FALSE(r.Init(w, ro));
    EXPECT_FALSE(r.ready());
    EXPECT_FALSE(logged.empty());
    EXPECT_FALSE(r.Screenshot("/tmp/never-written.png"));
    unsetenv("SDL_VIDEODRIVER");
}

TEST(Window, WithoutADisplayTheOffscreenDriverIsRefused) {
    // No display server: SDL can still fall back to drawing off screen, which a game must not take
    // for a window the player would never see.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    Window w;
    WindowOptions o;
    o.hidden = true;
    EXPECT_FALSE(w.Open(o));
    EXPECT_NE(w.error().find("no display"), std::string::npos) << w.error();
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST(Window, KeyNamesCoverTheEnum) {
    EXPECT_STREQ(KeyName(Key::Unknown), "Unknown");
    EXPECT_STREQ(KeyName(Key::A), "A");
    EXPECT_STREQ(KeyName(Key::Num7), "7");
    EXPECT_STREQ(KeyName(Key::F11), "F11");
    EXPECT_STREQ(KeyName(Key::Back), "Back");
}

}  // namespace
}  // namespace tg
