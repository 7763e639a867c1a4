#include "RunLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DesktopInput.h"
#include "FramePacer.h"
#include "GamepadDevice.h"
#include "LinkOpener.h"
#include "ScriptHost.h"
#include "ScriptRunner.h"
#include "Services.h"
#include "UiScriptHost.h"
#include "WindowState.h"
#include "audio/AudioDevice.h"
#include "audio/AudioSystem.h"
#include "audio/SoundBank.h"
#include "prefs/PreferencesStore.h"
#include "render/Pictures.h"
#include "render/Renderer.h"
#include "render/Window.h"
#include "runtime/GameClock.h"
#include "runtime/StartupTrace.h"
#include "runtime/World.h"
#include "text/TextCache.h"
#include "text/TextShaper.h"
#include "ui/RecordingUiPainter.h"
#include "ui/UISystem.h"

namespace tg {

namespace {

// Windowed runs add screenshots of the window to the widget commands.
class WindowScriptHost : public UiScriptHost {
  public:
    WindowScriptHost(World& world, Renderer& renderer) : UiScriptHost(world), renderer_(renderer) {}
    ActionResult Screenshot(const std::string& file) override {
        renderer_.Render(world_);
        // That frame is not presented: the next one is drawn whatever it shows.
        renderer_.Invalidate();
        if (!renderer_.Screenshot(file)) return ActionResult::Fail("screenshot: could not write " + file);
        return {};
    }

  private:
    Renderer& renderer_;
};

// A display server to open a window on (or a video driver named by hand).
bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

// The sizes of the window's icon: those desktops show in title bars, task switchers and panels.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

GraphicsQuality GraphicsQualityFromPreference(std::string_view value) {
    if (value == "low") return GraphicsQuality::Low;
    if (value == "high") return GraphicsQuality::High;
    return GraphicsQuality::Auto;
}

struct RunLoop::Impl {
    World& world;
    RunOptions options;
    std::unique_ptr<TextShaper> shaper;
    std::unique_ptr<TextCache> textCache;
    Window window;
    Renderer renderer;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<SoundBank> sounds;
    std::unique_ptr<GamepadDevice> gamepad;
    // The window opens on this thread, hidden, while the game builds its first scene (opening a window
    // and its GL context is most of a launch); `opened` tells how it went once it is joined. The window
    // is shown once the program has decided to run (a usage error shows none).
    std::thread opener;
    bool opened = false;
    std::mutex showMutex;
    std::condition_variable showDecided;
    std::optional<bool> show;
    // What the window was last told about text input, so Pump starts or stops it only on a change.
    bool textInput = false;
    int framesShown = 0;
    bool fontsPending = true;                   // fonts of scripts not shown yet are still to be opened
    int windowedWidth = 0, windowedHeight = 0;  // the last size out of full screen

    // Forwards the window's events; false when the window was closed. `redraw` is set when an event
    // asks for the next frame to be drawn (input, a size change, a lost picture).
    bool Pump(bool& redraw);
    // The interface the first frame shows is painted into a recorder while the window opens: its labels
    // are shaped and rasterised and its pictures drawn on worker threads before the GL is there.
    void PrepareFirstFrame();
    // Waits for the window, takes its GL context and starts the renderer; false (with one line) when
    // either failed.
    bool FinishOpening();
    void DecideShow(bool on);
    void WaitForWindow();
    void AfterFrame();
    void NoteWindowedSize();
    void SaveWindowState();
    ~Impl() { WaitForWindow(); }
};

std::unique_ptr<ScriptHost> MakeHeadlessHost(World& world) {
    return std::make_unique<UiScriptHost>(world);
}

// The options are copied, but the stop pointer inside still refers to the caller's flag, which
// must outlive the loop.
RunLoop::RunLoop(World& world, const RunOptions& options) : impl_(new Impl{world, options}) {}
RunLoop::~RunLoop() = default;

void RunLoop::StartOpening() {
    Impl& m = *impl_;
    if (m.options.headless || m.opener.joinable() || !HasDisplay()) return;
    WindowOptions wo{.width = m.options.width, .height = m.options.height, .hidden = true};
    if (!m.options.windowStateFile.empty()) {
        if (const auto kept = WindowState::Load(m.options.windowStateFile)) {
            if (!m.options.sizeGiven) {
                wo.width = kept->width;
                wo.height = kept->height;
            }
            wo.fullscreen = kept->fullscreen;
        }
    }
    m.windowedWidth = wo.width;
    m.windowedHeight = wo.height;
    // Nothing else starts an SDL subsystem until the window is open (FinishOpening): SDL's start-up is
    // not safe from two threads.
    m.opener = std::thread([&m, wo] {
        StartupTrace::Mark("window opening");
        m.opened = m.window.Open(wo);
        if (!m.opened) return;
        StartupTrace::Mark("window open");
        std::unique_lock lock(m.showMutex);
        m.showDecided.wait(lock, [&m] { return m.show.has_value(); });
        if (*m.show) m.window.Show();
        m.window.ReleaseContext();
    });
}

bool RunLoop::Open() {
    Impl& m = *impl_;
    auto log = [&m](std::string_view line) { m.world.console().Engine(line); };
    m.shaper = std::make_unique<TextShaper>(TextShaperOptions{.log = log});
    m.world.GetSystem<UISystem>().SetTextShaper(m.shaper.get());
    if (m.options.headless) {
        m.world.SetScreenSize({1280.f, 720.f});
        return true;
    }
    // Without a display server SDL would probe other video back ends (and they print their own errors).
    if (!HasDisplay()) {
        m.world.console().Engine("cannot open a window (no display); run with --headless");
        return false;
    }
    StartOpening();
    m.DecideShow(true);
    m.textCache = std::make_unique<TextCache>(*m.shaper);
    // The size asked for until the window tells its own (full screen, or a window manager's choice).
    m.world.SetScreenSize({float(m.windowedWidth), float(m.windowedHeight)});
    Services::Of(m.world).SetLinkOpener(&OpenWebLink);
    Services::Of(m.world).SetClipboardWriter(&WriteClipboard);
    Services::Of(m.world).SetFullscreenSwitch([&window = m.window](bool on) { window.SetFullscreen(on); });
    return true;
}

void RunLoop::Impl::DecideShow(bool on) {
    {
        std::lock_guard lock(showMutex);
        if (show) return;
        show = on;
    }
    showDecided.notify_all();
}

void RunLoop::Impl::WaitForWindow() {
    DecideShow(false);  // not shown unless Open said so
    if (opener.joinable()) opener.join();
}

void RunLoop::Impl::PrepareFirstFrame() {
    RecordingUiPainter recorder;
    world.GetSystem<UISystem>().Paint(recorder);
    std::vector<std::string> pictures;
    for (const RecordingUiPainter::Command& c : recorder.commands())
        if (c.op == RecordingUiPainter::Op::Rect && !c.picture.empty() &&
            std::find(pictures.begin(), pictures.end(), c.picture) == pictures.end())
            pictures.push_back(c.picture);
    renderer.PreparePictures(pictures);
    for (const RecordingUiPainter::Command& c : recorder.commands())
        if (c.op == RecordingUiPainter::Op::Text && !c.text.empty() && c.color.a > 0.f)
            textCache->Get(c.text, c.style);
}

bool RunLoop::Impl::FinishOpening() {
    WaitForWindow();
    auto log = [this](std::string_view line) { world.console().Engine(line); };
    if (!opened) {
        world.console().Engine("cannot open a window (" + window.error() + "); run with --headless");
        return false;
    }
    window.MakeCurrent();
    // The player's choice of graphics quality; auto (low on a CPU rasteriser) when unset or unknown.
    const GraphicsQuality quality =
        GraphicsQualityFromPreference(Services::Of(world).prefs().GetString(kGraphicsQualityKey, "auto"));
    if (!renderer.Init(window, RendererOptions{.quality = quality, .log = log})) {
        world.console().Engine("cannot draw in this window (no OpenGL 3.3); run with --headless");
        return false;
    }
    renderer.SetTextCache(textCache.get());
    world.SetScreenSize({float(window.width()), float(window.height())});
    audio = std::make_unique<AudioDevice>(AudioDeviceOptions{.log = log});
    sounds = std::make_unique<SoundBank>(audio->SampleRate());
    world.GetSystem<AudioSystem>().UseDevice(audio.get(), sounds.get());
    return true;
}

std::unique_ptr<ScriptHost> RunLoop::MakeHost() {
    if (impl_->options.headless) return MakeHeadlessHost(impl_->world);
    return std::make_unique<WindowScriptHost>(impl_->world, impl_->renderer);
}

bool RunLoop::Impl::Pump(bool& redraw) {
    UISystem& ui = world.GetSystem<UISystem>();
    const std::vector<WindowEvent>& events = window.PollEvents();
    redraw = !events.empty();
    for (const WindowEvent& e : events) {
        switch (e.type) {
            case WindowEventType::Quit:
                return false;
            case WindowEventType::Resize:
                world.SetScreenSize({float(e.width), float(e.height)});
                NoteWindowedSize();
                break;
            case WindowEventType::FocusLost:
                ui.CancelAllPointers();
                break;
            case WindowEventType::KeyDown:  // F11 (full screen) is handled by the window itself
                DesktopInput::Of(world).KeyDown(e.key, e.repeat, e.modifiers);
                break;
            case WindowEventType::KeyUp:
                DesktopInput::Of(world).KeyUp(e.key);
                break;
            case WindowEventType::Wheel:
                // Over a scroll view the wheel scrolls it; elsewhere it turns the cue.
                if (!ui.Scroll(e.position, e.wheel.y)) DesktopInput::Of(world).Wheel(e.wheel.y);
                break;
            case WindowEventType::TextInput:
                ui.PushTextInput(e.text);
                break;
            case WindowEventType::TextEditing:
                ui.PushTextEditing(e.text, e.editStart, e.editLength);
                break;
            case WindowEventType::PointerDown:
                if (e.button == 1) ui.PushPointerDown(e.pointer, e.position);
                break;
            case WindowEventType::PointerMove:
                ui.PushPointerMove(e.pointer, e.position);
                break;
            case WindowEventType::PointerUp:
                if (e.button == 1) ui.PushPointerUp(e.pointer, e.position);
                break;
            default:
                break;
        }
    }
    const bool wants = ui.wantsTextInput();
    if (wants != textInput) {
        textInput = wants;
        if (wants) {
            const UiRect r = ui.textInputRect();
            window.StartTextInput(r.min(), r.size());
        } else {
            window.StopTextInput();
        }
    }
    return true;
}

// In full screen the window's size is the screen's, so the earlier windowed size is left standing
// for the next run.
void RunLoop::Impl::NoteWindowedSize() {
    if (window.fullscreen()) return;
    windowedWidth = window.width();
    windowedHeight = window.height();
}

void RunLoop::Impl::SaveWindowState() {
    WaitForWindow();
    if (options.windowStateFile.empty() || !window.isOpen()) return;
    const WindowState state{
        .width = windowedWidth, .height = windowedHeight, .fullscreen = window.fullscreen()};
    if (!state.Save(options.windowStateFile))
        world.console().Engine("cannot keep the window's size in " + options.windowStateFile.string());
}

// Start-up work that the first frame does not need, done once it is on screen so the menu shows at
// once: textures, pictures and sounds are made ahead on worker threads and a game controller is looked
// for, the audio device is opened (on a desktop sound server that takes a while, better now than at the
// first click), then the fonts of the other scripts are opened, one per frame.
void RunLoop::Impl::AfterFrame() {
    ++framesShown;
    if (framesShown == 1) {
        renderer.PrepareAhead();
        sounds->PrepareAhead();
        gamepad =
            std::make_unique<GamepadDevice>([this](std::string_view line) { world.console().Engine(line); });
        if (!gamepad->Open()) gamepad.reset();
    } else if (framesShown == 2) {
        audio->Open();
        std::vector<PixelImage> icons(std::size(kIconSizes));
        for (size_t i = 0; i < icons.size(); ++i) Pictures::MakeLogo(kIconSizes[i], icons[i]);
        window.SetIcon(icons);
    } else if (fontsPending) {
        fontsPending = shaper->PrepareFontsStep();
    }
}

int RunLoop::Run(ScriptRunner* runner) {
    Impl& m = *impl_;
    World& world = m.world;
    auto stopped = [&] { return (m.options.stop && *m.options.stop) || Services::Of(world).quitRequested(); };
    if (m.options.headless) {
        // Paced: frame n ends no earlier than n steps of game time, divided by the scale, after the start.
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const double realPerFrame =
            m.options.timeScale > 0.0 ? GameClock::kFixedStep / m.options.timeScale : 0.0;
        for (uint64_t frame = 1; !stopped(); ++frame) {
            if (runner && runner->Poll() != ScriptRunner::State::Running) return runner->exitCode();
            world.Advance(GameClock::kFixedStep);
            if (realPerFrame > 0.0)
                std::this_thread::sleep_until(
                    start + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(double(frame) * realPerFrame)));
        }
        return 0;
    }
    // Windowed: every frame steps the game by the wall time since the last one, at the display's rate.
    // A frame that would show exactly what is on screen is not drawn (a still menu costs next to
    // nothing); the game's time and its physics steps are the same either way.
    m.PrepareFirstFrame();
    StartupTrace::Mark("first frame prepared");
    if (!m.FinishOpening()) return 3;
    StartupTrace::Mark("window and renderer ready");
    FramePacer pacer(m.window.RefreshRate(), m.window.vsync());
    double last = m.window.Seconds();
    m.NoteWindowedSize();
    while (!stopped()) {
        const double start = m.window.Seconds();
        bool redraw = false;
        if (!m.Pump(redraw)) {
            m.SaveWindowState();
            return runner ? runner->exitCode() : 0;
        }
        if (runner && runner->Poll() != ScriptRunner::State::Running) {
            m.SaveWindowState();
            return runner->exitCode();
        }
        const double now = m.window.Seconds();
        const double dt = std::clamp(now - last, 0.0, 0.1);
        last = now;
        if (m.gamepad) {
            DesktopInput& input = DesktopInput::Of(world);
            input.Gamepad(m.gamepad->Poll(), float(dt));
            if (input.TakePointerMoved()) {
                m.window.WarpPointer(input.pointer());
                redraw = true;
            }
        }
        world.Advance(dt);
        if (redraw || pacer.StillRedrawDue(now)) m.renderer.Invalidate();
        const bool drawn = m.renderer.RenderIfChanged(world);
        if (drawn) m.window.Swap();
        if (m.framesShown == 0 && drawn) StartupTrace::Mark("first frame presented");
        m.AfterFrame();
        const double next = pacer.NextStart(start, m.window.Seconds(), drawn);
        const double wait = next - m.window.Seconds();
        if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    m.SaveWindowState();
    return 0;
}

}  // namespace tg
