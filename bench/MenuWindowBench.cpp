// The menu as a player meets it, in a real window (run under Xvfb on machines without a display):
//
//   launch      the game binary started with an empty preferences file, from the spawn until its first
//               menu frame is presented (the automation script prints the state right after that
//               frame's swap; the first byte of it ends the measure), and until the process has exited.
//               "warm" leaves the GL driver's shader cache as it is (a player's second launch); "cold"
//               switches it off, as on the first launch after installing.
//   switch      a language button's work in this process: every translated panel set to another
//               language, then the next frame drawn until glFinish returns and the frame is swapped.
//               "first showing" is each language's first time in the process (every label measured for
//               its best fit, shaped, rasterised and uploaded anew; once per language); "shown before"
//               goes back to languages whose labels are cached.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_menu_window [runs] [launch|switch]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Medidas.h"
#include "MundoEnVentana.h"
#include "app/GameContent.h"
#include "app/Services.h"
#include "frontend/CtrlMenuPrincipal.h"
#include "frontend/Idiomas.h"
#include "prefs/PreferencesStore.h"
#include "prefs/Settings.h"
#include "render/Renderer.h"
#include "render/Window.h"
#include "runtime/World.h"
#include "text/TextCache.h"
#include "text/TextShaper.h"
#include "ui/UISystem.h"

extern char** environ;

namespace {

using medidas::Clock;
using medidas::Ms;
using medidas::Summarise;
using medidas::Summary;
namespace fs = std::filesystem;

struct Launch {
    double firstFrameMs = -1;
    double exitMs = -1;
};

// One launch of the game; -1 when it did not start or printed nothing.
Launch LaunchOnce(const fs::path& dir, bool coldShaders) {
    const fs::path script = dir / "first-frame.txt";
    const fs::path prefs = dir / "prefs.db";
    std::error_code ec;
    fs::remove(prefs, ec);
    std::vector<std::string> args = {TACOGOL_BINARY, "--script", script.string(), "--prefs", prefs.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    if (coldShaders) env.emplace_back("MESA_SHADER_CACHE_DISABLE=true");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto t0 = Clock::now();
    const int rc = posix_spawn(&pid, TACOGOL_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Launch result;
    if (rc != 0) {
        close(out[0]);
        return result;
    }
    char buf[4096];
    bool first = true;
    for (;;) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        if (first) result.firstFrameMs = Ms(t0, Clock::now());
        first = false;
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitMs = Ms(t0, Clock::now());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result.firstFrameMs = result.exitMs = -1;
    return result;
}

void BenchLaunch(int runs) {
    const fs::path dir = fs::temp_directory_path() / ("tacogol-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The first frame is drawn before the script's first wait ends; the dump follows its swap.
    std::ofstream(dir / "first-frame.txt") << "wait 0.0001\ndump\nquit\n";
    LaunchOnce(dir, false);  // fills the page cache and the shader cache
    for (const bool cold : {false, true}) {
        std::vector<double> first, exit;
        for (int i = 0; i < runs; ++i) {
            const Launch l = LaunchOnce(dir, cold);
            if (l.firstFrameMs < 0) {
                std::printf("launch failed (is there a display?)\n");
                return;
            }
            first.push_back(l.firstFrameMs);
            exit.push_back(l.exitMs);
        }
        const Summary f = Summarise(first), e = Summarise(exit);
        std::printf(
            "launch %-5s first frame  median %6.1f ms  min %6.1f  max %6.1f   (exit median %6.1f ms)\n",
            cold ? "cold" : "warm", f.median, f.min, f.max, e.median);
    }
    fs::remove_all(dir);
}

void BenchSwitch(int runs) {
    tg::Window window;
    if (!window.Open(tg::WindowOptions{.vsync = false})) {
        std::printf("switch: no window (%s)\n", window.error().c_str());
        return;
    }
    tg::Renderer renderer;
    if (!renderer.Init(window, {})) {
        std::printf("switch: no renderer\n");
        return;
    }
    tg::PreferencesStore prefs = tg::PreferencesStore::InMemory();
    MundoEnVentana enVentana(window, renderer, prefs, 1);
    tg::World& world = enVentana.world;
    world.LoadSceneNow(0);
    auto frame = [&] {
        world.Advance(1.0 / 60.0);
        renderer.Render(world);
        renderer.FinishGpu();
        window.Swap();
    };
    // The menu's first second, as the game runs it: idle frames open the other scripts' fonts.
    renderer.PrepareAhead();
    for (int i = 0; i < 60; ++i) {
        enVentana.shaper.PrepareFontsStep();
        frame();
    }
    CtrlMenuPrincipal* menu = world.Find("CtrlMenuPrincipal")->GetComponent<CtrlMenuPrincipal>();
    std::vector<double> still, first, again;
    for (int k = 0; k < 6 * runs; ++k) {  // the same frame without a switch, for comparison
        const auto t0 = Clock::now();
        frame();
        still.push_back(Ms(t0, Clock::now()));
    }
    // Each language's first showing in this process: nothing of it is measured, shaped or drawn yet.
    for (const IdiomaInterfaz& idioma : kIdiomasInterfaz) {
        if (std::string_view(idioma.valor) == "Español") continue;  // the menu opened in it
        const auto t0 = Clock::now();
        menu->SetIdioma(idioma.valor);
        frame();
        const double ms = Ms(t0, Clock::now());
        first.push_back(ms);
        const tg::FrameTimings& t = renderer.timings();
        std::printf("  first showing of %-9s %6.1f ms  (interface: %.1f ms on the CPU, %.1f ms GL)\n",
                    idioma.valor, ms, t.uiCpuMs, t.uiGlMs);
    }
    // Back to languages shown before, whose labels are cached.
    for (int i = 0; i < runs; ++i)
        for (const IdiomaInterfaz& idioma : kIdiomasInterfaz) {
            const auto t0 = Clock::now();
            menu->SetIdioma(idioma.valor);
            frame();
            again.push_back(Ms(t0, Clock::now()));
        }
    const Summary f = Summarise(still), c = Summarise(first), w = Summarise(again);
    std::printf("frame, no switch       median %6.1f ms  min %6.1f  max %6.1f\n", f.median, f.min, f.max);
    std::printf("switch first showing   median %6.1f ms  min %6.1f  max %6.1f\n", c.median, c.min, c.max);
    std::printf("switch shown before    median %6.1f ms  min %6.1f  max %6.1f\n", w.median, w.min, w.max);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string only = argc > 2 ? argv[2] : "";
    if (only.empty() || only == "launch") BenchLaunch(runs);
    if (only.empty() || only == "switch") BenchSwitch(runs);
    return 0;
}
