// The program's frame loop. Headless: frames of exactly one physics step, as fast as the machine goes
// (or paced to a multiple of real time), no window, no GL, no audio device. Windowed: frames at the display
// rate, input from the window, drawing through the renderer. Either way an automation script is polled before
// every frame.
#pragma once

#include <csignal>
#include <filesystem>
#include <memory>
#include <string_view>

#include "render/Renderer.h"

namespace tg {

class World;
class ScriptHost;
class ScriptRunner;

struct RunOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    // Where the window's size and full-screen state are kept between runs (WindowState.h); empty: not
    // kept. The kept size is used unless `sizeGiven` (--width / --height on the command line).
    std::filesystem::path windowStateFile;
    bool sizeGiven = false;
    // Headless: the game clock runs at this many times real time (a client talking to a real server);
    // 0: as fast as the machine goes.
    double timeScale = 0.0;
    volatile std::sig_atomic_t* stop = nullptr;  // set by a signal to end the run
};

// The preference that holds the player's graphics quality: "auto", "low" or "high".
inline constexpr std::string_view kGraphicsQualityKey = "CalidadGrafica";
// The quality a stored value asks for; anything but "low" and "high" is auto.
GraphicsQuality GraphicsQualityFromPreference(std::string_view value);

// The script host for headless runs: widgets through the interface layer, no screenshots.
std::unique_ptr<ScriptHost> MakeHeadlessHost(World& world);

class RunLoop {
  public:
    RunLoop(World& world, const RunOptions& options);
    ~RunLoop();

    // Starts opening the window (windowed runs with a display) on a thread of its own, hidden, while the
    // program goes on building the game: a window and its GL context are most of a launch. Optional.
    void StartOpening();
    // Readies the loop: the window is opened (or its opening goes on, shown as soon as it is there).
    // False, with one line suggesting --headless, when there is no display. Windowed, a window that
    // cannot be opened is told by Run.
    bool Open();
    // The script host of this loop (windowed: widgets plus screenshots of the window).
    std::unique_ptr<ScriptHost> MakeHost();
    // Runs until the window closes, the script ends or fails, or a signal arrives; returns the exit code
    // (3 when the window or its drawing could not be started).
    int Run(ScriptRunner* runner);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tg
