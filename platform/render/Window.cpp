/*
 * Owns one SDL window with its OpenGL context and turns SDL's input into the engine's own events.
 * Open brings up video, window and context in that order, and Close takes down whatever part of
 * that exists, so each failed step in Open ends in Close with the reason left in error_.
 * PollEvents is the path for input: it drains SDL's queue into one reused list, with the mouse as
 * pointer 0 and fingers as pointers 1 to 10, and keeps the cached drawable size current. The
 * remaining methods act on the open window and mostly do nothing without one. Icons take a second
 * route through X11 where SDL runs on it.
 */
#include "render/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xatom.h>
#endif

#include <algorithm>
#include <array>
#include <string_view>

namespace tg {

namespace {

// Letters, digits and function keys are mapped by offset, so Key must list A to Z, Num0 to Num9
// and F1 to F12 without gaps, in that order: SDLK_d is SDLK_a + 3 and becomes Key::A + 3. Keycodes
// follow the keyboard layout, not the physical position of the key.
Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_EQUALS:
            return Key::Equals;
        case SDLK_COMMA:
            return Key::Comma;
        case SDLK_PERIOD:
            return Key::Period;
        case SDLK_SLASH:
            return Key::Slash;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        // Android reports its back button with this keycode.
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            return Key::Unknown;
    }
}

// SDL's masks cover the left and right key together, so either one sets the flag. Lock keys and
// the other modifiers are dropped.
uint8_t MapMods(Uint16 m) {
    uint8_t out = 0;
    if (m & KMOD_SHIFT) out |= kModShift;
    if (m & KMOD_CTRL) out |= kModCtrl;
    if (m & KMOD_ALT) out |= kModAlt;
    return out;
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    Uint64 start = 0;
    // Touch fingers by pointer slot (slot i is pointer i + 1); 0 = free.
    std::array<SDL_FingerID, 10> fingers{};
    // This flag decides whether a slot is taken, not the stored id: a lifted finger leaves its old
    // id behind.
    std::array<bool, 10> used{};

    // Looks for the finger's present slot before claiming one, so a finger never holds two. A
    // claim takes the lowest free slot: with fingers in slots 0 and 1, lifting the first lets the
    // next finger down take slot 0, which is pointer 1 again.
    int SlotOf(SDL_FingerID id, bool claim) {
        for (size_t i = 0; i < fingers.size(); ++i)
            if (used[i] && fingers[i] == id) return int(i);
        if (!claim) return -1;
        for (size_t i = 0; i < fingers.size(); ++i)
            if (!used[i]) {
                used[i] = true;
                fingers[i] = id;
                return int(i);
            }
        return -1;  // more fingers than slots: ignored
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {
    // PollEvents clears the list but keeps its capacity, so the list itself need not grow in a
    // usual frame.
    events_.reserve(64);
}

Window::~Window() {
    Close();
}

bool Window::isOpen() const {
    return impl_->window != nullptr;
}

bool Window::Open(const WindowOptions& opt) {
    // Opening again replaces the present window, and its GL context goes with it.
    Close();
    error_.clear();
    // Without this SDL would also report a touch as a mouse event, and one tap would arrive as two
    // pointers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    // Set as soon as the subsystem is up, so that Close balances the init on the failure paths
    // below.
    impl_->videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view d = driver ? driver : "";
    // A driver that shows nothing counts as having no display, unless the caller allows it or the
    // environment names a video driver explicitly.
    if ((d == "offscreen" || d == "dummy") && !opt.allowOffscreen && !SDL_getenv("SDL_VIDEODRIVER")) {
        error_ = "no display (only the " + std::string(d) + " video driver is available)";
        Close();
        return false;
    }
    // The attributes must be set before the window is created, since its pixel format is chosen
    // from them. The window's own buffer has no multisampling; the renderer multisamples and
    // resolves before the picture gets here.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    // Out-of-range sizes are moved to the nearest limit: a request for 100 x 100 opens at 320 x
    // 240.
    const int w = std::clamp(opt.width, 320, 7680), h = std::clamp(opt.height, 240, 4320);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (opt.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (opt.hidden) flags |= SDL_WINDOW_HIDDEN;
    impl_->window =
        SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!impl_->window) {
        // SDL's error text is copied before Close runs, because the SDL calls in there may replace
        // it.
        error_ = std::string("cannot open a window (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        error_ = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // Needs the context made current just above. The version comes as major times ten plus minor,
    // so 31 is printed as 3.1.
    if (epoxy_gl_version() < 33) {
        error_ = "OpenGL 3.3 is not available (got " + std::to_string(epoxy_gl_version() / 10) + "." +
                 std::to_string(epoxy_gl_version() % 10) + ")";
        Close();
        return false;
    }
    // A driver may refuse the swap interval; then syncing is switched off. vsync_ is read back
    // afterwards, so it tells what is in force and not what was asked for.
    if (opt.vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    if (!opt.vsync) SDL_GL_SetSwapInterval(0);
    vsync_ = SDL_GL_GetSwapInterval() != 0;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glDescription_ =
        std::string("OpenGL ") + (version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
    // The real size can differ from the requested one, for instance when fullscreen takes the
    // desktop's size.
    SDL_GL_GetDrawableSize(impl_->window, &width_, &height_);
    fullscreen_ = opt.fullscreen;
    impl_->start = SDL_GetPerformanceCounter();
    // SDL may begin with text input switched on; it stays off here until StartTextInput asks for
    // it.
    SDL_StopTextInput();
    return true;
}

// Tears down in the reverse order of Open, as the context depends on the window and both on the
// video subsystem. Each part is checked and then cleared, so this works after a half-finished
// Open, and a second call does nothing. Owners of GL objects must release them first, while the
// context still exists.
void Window::Close() {
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    impl_->context = nullptr;
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
    if (impl_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    impl_->videoStarted = false;
}

// The returned list is the window's own and is cleared by the next call, so it must be read before
// polling again. Without a window it is empty.
const std::vector<WindowEvent>& Window::PollEvents() {
    events_.clear();
    if (!impl_->window) return events_;
    SDL_Event e;
    // The reference is good only until the next push, which may move the list; each case fills in
    // its event before another is added.
    auto push = [&](WindowEventType t) -> WindowEvent& {
        events_.emplace_back();
        events_.back().type = t;
        return events_.back();
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                push(WindowEventType::Quit);
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for changes made by the user and by the program alike. The size
                // is asked for again in drawable pixels, as the event itself carries window units.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SDL_GL_GetDrawableSize(impl_->window, &width_, &height_);
                    WindowEvent& r = push(WindowEventType::Resize);
                    r.width = width_;
                    r.height = height_;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    push(WindowEventType::FocusLost);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    push(WindowEventType::FocusGained);
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // Closing the last window makes SDL send SDL_QUIT too, so a caller may see
                    // Quit twice.
                    push(WindowEventType::Quit);
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    push(WindowEventType::Exposed);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const Key k = MapKey(e.key.keysym.sym);
                // F11 is handled here and neither its press nor its release reaches the caller.
                // Repeats are skipped, or holding the key would keep switching back and forth.
                if (k == Key::F11) {
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) SetFullscreen(!fullscreen_);
                    break;
                }
                WindowEvent& r =
                    push(e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp);
                r.key = k;
                r.repeat = e.key.repeat != 0;
                r.modifiers = MapMods(e.key.keysym.mod);
                break;
            }
            case SDL_TEXTINPUT:
                push(WindowEventType::TextInput).text = e.text.text;
                break;
            case SDL_TEXTEDITING: {
                WindowEvent& r = push(WindowEventType::TextEditing);
                r.text = e.edit.text;
                r.editStart = e.edit.start;
                r.editLength = e.edit.length;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry touches
                WindowEvent& r = push(e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::PointerDown
                                                                    : WindowEventType::PointerUp);
                r.pointer = 0;
                r.button = e.button.button;
                r.position = {float(e.button.x), float(e.button.y)};
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                WindowEvent& r = push(WindowEventType::PointerMove);
                r.pointer = 0;
                r.position = {float(e.motion.x), float(e.motion.y)};
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                WindowEvent& r = push(WindowEventType::Wheel);
                // With reversed scrolling SDL negates the amounts; this turns them back, so a
                // flipped -1.5 is reported as 1.5.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                r.wheel = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
                int mx = 0, my = 0;
                // The pointer's place is asked for separately, to let the receiver find what lies
                // under the wheel.
                SDL_GetMouseState(&mx, &my);
                r.position = {float(mx), float(my)};
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only a finger going down may claim a slot. An eleventh finger gets none, and its
                // later moves and release find none either, so they are dropped as well, unless it
                // has been put down anew.
                const int slot = impl_->SlotOf(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                int ww = 0, wh = 0;
                SDL_GetWindowSize(impl_->window, &ww, &wh);
                const WindowEventType t = e.type == SDL_FINGERDOWN ? WindowEventType::PointerDown
                                          : e.type == SDL_FINGERUP ? WindowEventType::PointerUp
                                                                   : WindowEventType::PointerMove;
                WindowEvent& r = push(t);
                r.pointer = slot + 1;
                r.button = 1;
                // SDL gives finger positions as fractions of the window; scaling by the window
                // size puts them in the same units as the mouse: 0.25 across a window 1280 wide is
                // 320.
                r.position = {std::clamp(e.tfinger.x, 0.f, 1.f) * float(ww),
                              std::clamp(e.tfinger.y, 0.f, 1.f) * float(wh)};
                // Freed after the event has its pointer number, so the release carries the same
                // number as the press.
                if (e.type == SDL_FINGERUP) impl_->used[size_t(slot)] = false;
                break;
            }
            default:
                break;
        }
    }
    return events_;
}

// Leaves the calling thread with no current context. A context can be current on one thread at a
// time, so this must come before another thread calls MakeCurrent.
void Window::ReleaseContext() {
    if (impl_->window) SDL_GL_MakeCurrent(impl_->window, nullptr);
}

bool Window::MakeCurrent() {
    return impl_->window && impl_->context && SDL_GL_MakeCurrent(impl_->window, impl_->context) == 0;
}

void Window::Show() {
    if (impl_->window) SDL_ShowWindow(impl_->window);
}

void Window::Swap() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

void Window::SetFullscreen(bool on) {
    if (!impl_->window || on == fullscreen_) return;
    // The flag changes only if SDL accepts the switch, so after a failure it still describes the
    // window and a later call can try again.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    SDL_GL_GetDrawableSize(impl_->window, &width_, &height_);
}

void Window::WarpPointer(Vec2 pixels) {
    if (!impl_->window) return;
    // Window coordinates differ from drawable pixels on high-density screens.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    // With 2560 drawable pixels across a window 1280 units wide the factor is 0.5, and pixel 600
    // becomes 300. A drawable size of zero gives a factor of 1 instead of a division by zero.
    const float sx = width_ > 0 ? float(ww) / float(width_) : 1.f,
                sy = height_ > 0 ? float(wh) / float(height_) : 1.f;
    SDL_WarpMouseInWindow(impl_->window, int(pixels.x * sx), int(pixels.y * sy));
}

namespace {

#ifdef SDL_VIDEO_DRIVER_X11
// The X11 display and window behind an SDL window, or nulls on other platforms.
bool X11Of(SDL_Window* window, Display*& display, ::Window& x11) {
    // SDL reads the version to learn which layout of the struct the caller was built with, so it
    // must be filled in before the query. The subsystem is checked because a build with X11
    // support can also run on another driver, where the x11 fields mean nothing.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    x11 = info.info.x11.window;
    return display != nullptr;
}
#endif

}  // namespace

// SDL takes a single picture, the largest square one up to 64 pixels; X11 then gets every usable
// square size. From 16, 48 and 128 SDL is given 48 and X11 all three.
void Window::SetIcon(const std::vector<PixelImage>& sizes) {
    if (!impl_->window) return;
    const PixelImage* fallback = nullptr;
    for (const PixelImage& p : sizes)
        if (!p.empty() && p.width == p.height && p.width <= 64 && (!fallback || p.width > fallback->width))
            fallback = &p;
    if (fallback) {
        // RGBA bytes in memory: SDL's ABGR8888 on a little-endian machine, RGBA8888 on a big-endian one.
        const Uint32 format =
            SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGBA8888;
        // The surface borrows the picture's pixels without copying them, so it is freed here while
        // the picture still exists.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(fallback->rgba.data()), fallback->width,
                                               fallback->height, 32, fallback->width * 4, format);
        if (surface) {
            SDL_SetWindowIcon(impl_->window, surface);
            SDL_FreeSurface(surface);
        }
    }
#ifdef SDL_VIDEO_DRIVER_X11
    // _NET_WM_ICON: width, height, then the pixels as ARGB, one "long" each, for every size in turn.
    Display* display = nullptr;
    ::Window x11 = 0;
    if (!X11Of(impl_->window, display, x11)) return;
    std::vector<unsigned long> data;
    for (const PixelImage& p : sizes) {
        // The size check keeps the pixel loop below within the picture's bytes.
        if (p.empty() || p.width != p.height || p.rgba.size() < size_t(p.width) * size_t(p.height) * 4)
            continue;
        data.push_back(unsigned(p.width));
        data.push_back(unsigned(p.height));
        for (size_t i = 0; i < size_t(p.width) * size_t(p.height); ++i) {
            const uint8_t* c = &p.rgba[i * 4];
            // Red 0x11, green 0x22, blue 0x33 and alpha 0xff become 0xff112233.
            data.push_back((unsigned long)c[3] << 24 | (unsigned long)c[0] << 16 | (unsigned long)c[1] << 8 |
                           c[2]);
        }
    }
    if (data.empty()) return;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    // Replaces whatever the property held, which is why it comes after the SDL call. For 32-bit
    // items Xlib expects an array of longs, even where a long has 64 bits, and the length counts
    // items: one 16 x 16 icon is 258.
    XChangeProperty(display, x11, icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    // Xlib buffers requests; this sends the icon now instead of with some later call.
    XFlush(display);
#endif
}

// Reads the icon list back from the X server and returns the width of each entry in order. The
// result is empty when the window is not an X11 one or has no icon property.
std::vector<int> Window::IconSizes() const {
    std::vector<int> out;
#ifdef SDL_VIDEO_DRIVER_X11
    Display* display = nullptr;
    ::Window x11 = 0;
    if (!X11Of(impl_->window, display, x11)) return out;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(display, x11, icon, 0, 1 << 24, False, XA_CARDINAL, &type, &format, &count, &after,
                           &bytes) != Success ||
        !bytes)
        return out;
    const auto* v = reinterpret_cast<const unsigned long*>(bytes);
    for (unsigned long i = 0; i + 2 <= count;) {
        const unsigned long w = v[i], h = v[i + 1];
        // The loop condition guarantees the two header items, so the subtraction cannot wrap. With
        // 258 items a 16 x 16 entry needs 256 of the 256 left and is accepted; with 100 items it
        // ends the reading, and the sizes found before it are kept.
        if (w == 0 || h == 0 || w * h > count - i - 2) break;  // a malformed list ends the reading
        out.push_back(int(w));
        i += 2 + w * h;
    }
    XFree(bytes);
#endif
    return out;
}

void Window::SetTitle(const std::string& title) {
    if (impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

void Window::StartTextInput(Vec2 rectMin, Vec2 rectSize) {
    SDL_Rect r{int(rectMin.x), int(rectMin.y), int(rectSize.x), int(rectSize.y)};
    // The rectangle tells the input method where the edited text is, so that its candidate list
    // can open beside it.
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void Window::StopTextInput() {
    SDL_StopTextInput();
}

double Window::RefreshRate() const {
    if (!impl_->window) return 0.0;
    SDL_DisplayMode mode{};
    // The window's own mode is tried first, then the current mode of the display it is on. SDL
    // uses a rate of 0 for unspecified, and 0.0 is likewise returned here when neither gives one.
    if (SDL_GetWindowDisplayMode(impl_->window, &mode) != 0 || mode.refresh_rate <= 0) {
        const int display = SDL_GetWindowDisplayIndex(impl_->window);
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0.0;
    }
    return mode.refresh_rate > 0 ? double(mode.refresh_rate) : 0.0;
}

// Counts from the last successful Open, and gives 0 before the first. The ticks are subtracted as
// integers before the conversion, which keeps precision when the counter is large: 2,500,000 ticks
// at 1,000,000 per second are 2.5.
double Window::Seconds() const {
    if (!impl_->start) return 0.0;
    return double(SDL_GetPerformanceCounter() - impl_->start) / double(SDL_GetPerformanceFrequency());
}

}  // namespace tg
