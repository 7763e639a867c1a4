// The game window: an SDL2 window with an OpenGL 3.3 core context (through libepoxy), landscape
// 1280 x 720 by default, resizable, vsync, F11 toggles full screen. Multisampling is done by the
// renderer in its own framebuffer, so the window itself asks for none.
//
// Open() fails (returns false, with a one-line reason in error()) when there is no display or no
// suitable OpenGL; it never crashes. Platform types never leave Window.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/PixelImage.h"
#include "render/WindowEvent.h"

namespace tg {

struct WindowOptions {
    std::string title = "TacoGol";
    int width = 1280;  // pixels; clamped to [320, 7680]
    int height = 720;  // pixels; clamped to [240, 4320]
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;  // for tools that only render to files, or a window shown later (Show)
    // Accept SDL's offscreen driver when there is no display (tools that only write pictures). The game
    // refuses it, so a run without a display fails and can suggest --headless.
    bool allowOffscreen = false;
};

class Window {
  public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open(const WindowOptions& options);
    void Close();
    // The GL context leaves the calling thread / becomes current on it: a window opened on one thread
    // (while another builds the game) is handed over to the thread that draws. Only one thread uses
    // the window at a time.
    void ReleaseContext();
    bool MakeCurrent();
    // Shows a window opened hidden (WindowOptions::hidden).
    void Show();
    bool isOpen() const;
    const std::string& error() const { return error_; }

    // Reads every pending platform event. The list is reused by the next call. F11 is handled here
    // (full screen on / off) and not passed on; a size change also arrives as a Resize event.
    const std::vector<WindowEvent>& PollEvents();
    // Shows the frame drawn since the last call.
    void Swap();

    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void SetTitle(const std::string& title);
    // The window's icon, given as square pictures (top row first) in every size the desktop may show
    // (title bar, task switcher, panel): on X11 the window carries them all and the desktop picks; other
    // platforms get the largest up to 64 pixels. Pictures that are not square are left out.
    void SetIcon(const std::vector<PixelImage>& sizes);
    // The icon sizes (side in pixels) the window carries on the display, in the order given; empty
    // where the platform does not tell (not X11).
    std::vector<int> IconSizes() const;
    // Moves the mouse pointer to `pixels` (drawable pixels), so a pointer driven by a game controller
    // shows where it is.
    void WarpPointer(Vec2 pixels);
    // Text typing for text fields: shows the on-screen keyboard / input method near `rect` (pixels).
    void StartTextInput(Vec2 rectMin, Vec2 rectSize);
    void StopTextInput();
    // True when the swap was asked to wait for the display's vertical sync and the platform agreed
    // (whether it really waits is for the caller to see).
    bool vsync() const { return vsync_; }
    // The display's refresh rate in frames a second, 0 when the platform does not tell.
    double RefreshRate() const;
    // Seconds since the window was opened, from the platform's high-resolution clock.
    double Seconds() const;
    // "OpenGL <version> (<renderer>)" once open.
    const std::string& glDescription() const { return glDescription_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
    std::string glDescription_;
    std::vector<WindowEvent> events_;
    int width_ = 0;
    int height_ = 0;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace tg
