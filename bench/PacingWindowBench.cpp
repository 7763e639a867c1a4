// What the game costs in a real window against a bare SDL2 and OpenGL program (bench_bare_window), all in
// one run (run under Xvfb on machines without a display):
//
//   idle     the game itself started on a still screen (the main menu; the local match's placement
//            turn with nothing dragged), its CPU time (/proc/PID/stat, user + system, every thread)
//            over 10 s after 4 s of settling, in cores
//   frames   a moving table at 1280 x 720: the local match scene with every ball kicked again every
//            2 s, each frame stepped, drawn, finished (glFinish) and swapped, at each graphics quality;
//            against the bare program's clear-and-swap frame measured just before and after
//   launch   the game started with a fresh preferences file, from the spawn until its first menu frame
//            is presented (its start-up trace, TACOGOL_STARTUP_TRACE, says so on standard error right
//            after the swap), against the bare program's launch to its first presented frame (a clear),
//            and against the same bare program drawing one picture with the smallest program; and
//            until the answer to a script's first command after that frame (a dump), as before
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_pacing_window [idle|frames|launch]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Medidas.h"
#include "MundoEnVentana.h"
#include "physics/Body.h"
#include "runtime/Random.h"

extern char** environ;

namespace {

using medidas::Clock;
using medidas::Ms;
namespace fs = std::filesystem;

double Median(const std::vector<double>& v) {
    return v.empty() ? -1.0 : medidas::Summarise(v).median;
}

// A child process whose standard output is read through a pipe; standard error goes nowhere, or
// through a second pipe.
struct Child {
    pid_t pid = 0;
    int out = -1;
    int err = -1;
};

std::optional<Child> Spawn(const std::vector<std::string>& args, bool readErrors = false,
                           const std::vector<std::string>& addedEnv = {}) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = addedEnv;
    std::vector<char*> env;
    for (std::string& e : envCopy) env.push_back(e.data());
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(nullptr);
    int out[2], err[2] = {-1, -1};
    if (pipe(out) != 0) return std::nullopt;
    if (readErrors && pipe(err) != 0) {
        close(out[0]);
        close(out[1]);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (readErrors) {
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, err[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    Child c;
    const int rc = posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (readErrors) close(err[1]);
    if (rc != 0) {
        close(out[0]);
        if (readErrors) close(err[0]);
        return std::nullopt;
    }
    c.out = out[0];
    c.err = readErrors ? err[0] : -1;
    return c;
}

// Reads the child's output to its end and waits for it; true when it exited with status 0.
bool Finish(Child& c, std::string* text = nullptr) {
    char buf[4096];
    for (;;) {
        const ssize_t n = read(c.out, buf, sizeof buf);
        if (n <= 0) break;
        if (text) text->append(buf, size_t(n));
    }
    close(c.out);
    if (c.err >= 0) close(c.err);
    int status = 0;
    waitpid(c.pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Milliseconds from the spawn to the first byte the program writes, -1 when it failed.
double TimeToFirstOutput(const std::vector<std::string>& args) {
    const auto t0 = Clock::now();
    std::optional<Child> c = Spawn(args);
    if (!c) return -1.0;
    char byte;
    const bool any = read(c->out, &byte, 1) == 1;
    const double ms = Ms(t0, Clock::now());
    return Finish(*c) && any ? ms : -1.0;
}

// The game's launch: milliseconds from the spawn to its first presented frame (the start-up trace's
// line on standard error) and to the first byte of standard output (the script's dump); -1 when it
// failed or never said so.
struct GameLaunch {
    double firstFrame = -1, dump = -1;
};

GameLaunch TimeGameLaunch(const std::vector<std::string>& args) {
    GameLaunch r;
    const auto t0 = Clock::now();
    std::optional<Child> c = Spawn(args, true, {"TACOGOL_STARTUP_TRACE=1"});
    if (!c) return r;
    std::string errors;
    bool outOpen = true, errOpen = true;
    while ((r.dump < 0 && outOpen) || (r.firstFrame < 0 && errOpen)) {
        pollfd fds[2] = {{c->out, POLLIN, 0}, {c->err, POLLIN, 0}};
        if (poll(fds, 2, 10000) <= 0) break;
        char buf[4096];
        if (fds[0].revents) {
            const ssize_t n = read(c->out, buf, sizeof buf);
            if (n > 0 && r.dump < 0) r.dump = Ms(t0, Clock::now());
            if (n <= 0) outOpen = false;
        }
        if (fds[1].revents) {
            const ssize_t n = read(c->err, buf, sizeof buf);
            if (n <= 0) {
                errOpen = false;
            } else {
                errors.append(buf, size_t(n));
                if (r.firstFrame < 0 && errors.find("first frame presented") != std::string::npos)
                    r.firstFrame = Ms(t0, Clock::now());
            }
        }
    }
    if (!Finish(*c)) return {};
    return r;
}

// User plus system CPU seconds of a process, every thread included.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {  // fields 14 and 15 of stat(5)
        if (i == 14) utime = std::atof(field.c_str());
        if (i == 15) stime = std::atof(field.c_str());
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

fs::path WorkFolder() {
    const fs::path dir = fs::temp_directory_path() / ("tacogol-pacing-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

void BenchIdle(const fs::path& dir) {
    std::ofstream(dir / "idle.txt") << "wait 60\nquit\n";
    struct Case {
        const char* name;
        std::vector<std::string> extra;
    } cases[] = {{"still main menu", {}}, {"placement turn, nothing dragged", {"--scene", "3"}}};
    for (const Case& k : cases) {
        std::vector<std::string> args = {TACOGOL_BINARY, "--script", (dir / "idle.txt").string(), "--prefs",
                                         (dir / "idle.db").string()};
        args.insert(args.end(), k.extra.begin(), k.extra.end());
        std::error_code ec;
        fs::remove(dir / "idle.db", ec);
        std::optional<Child> c = Spawn(args);
        if (!c) {
            std::printf("idle: the game did not start\n");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(5));  // the match's screen blocker lifts at 4 s
        const double a = CpuSeconds(c->pid);
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double b = CpuSeconds(c->pid);
        const double wall = Ms(t0, Clock::now()) / 1000.0;
        kill(c->pid, SIGTERM);
        Finish(*c);
        if (a < 0 || b < 0) {
            std::printf("idle %-32s  the game ended early\n", k.name);
            continue;
        }
        std::printf("idle %-32s  %.3f cores over %.1f s (goal: at most 0.25)\n", k.name, (b - a) / wall,
                    wall);
    }
}

struct BareFrame {
    double ms = -1, cpu = -1;
};

BareFrame BareFrameCost() {
    BareFrame f;
    const std::optional<Child> started = Spawn({BARE_BINARY, "frames", "600"});
    if (!started) return f;
    Child c = *started;
    std::string text;
    if (Finish(c, &text)) std::sscanf(text.c_str(), "frame_ms %lf cpu_ms %lf", &f.ms, &f.cpu);
    return f;
}

struct MovingResult {
    double p50 = -1, p99 = -1, drawnShare = 0;
    double cpu = -1;  // CPU time of the whole process per frame (the driver's threads included)
};

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The local match's table in a window (placement: the balls in their waiting rows), every ball and the
// football let go and kicked every 2 s of game time.
MovingResult MovingTable(tg::GraphicsQuality quality) {
    tg::Window window;
    if (!window.Open(tg::WindowOptions{.width = 1280, .height = 720, .resizable = false, .vsync = false}))
        return {};
    tg::Renderer renderer;
    if (!renderer.Init(window, tg::RendererOptions{.quality = quality})) return {};
    tg::PreferencesStore prefs = tg::PreferencesStore::InMemory();
    MundoEnVentana enVentana(window, renderer, prefs, 3);
    tg::World& world = enVentana.world;
    world.LoadSceneNow(3);
    renderer.PrepareAhead();
    tg::Random random(11);
    auto kick = [&] {
        std::vector<tg::GameObject*> bodies = world.FindObjectsWithTag("Bola");
        if (tg::GameObject* f = world.FindWithTag("BolaFutbol")) bodies.push_back(f);
        for (tg::GameObject* o : bodies)
            if (auto* b = o->GetComponent<tg::Body>()) {
                b->SetKinematic(false);  // placement holds them
                const float angle = random.Range(0.f, 6.2831853f), speed = random.Range(2.f, 6.f);
                b->SetVelocity({std::cos(angle) * speed, 0.f, std::sin(angle) * speed});
            }
    };
    auto frame = [&] {
        world.Advance(1.0 / 60.0);
        renderer.Render(world);
        renderer.FinishGpu();
        window.Swap();
    };
    while (world.time() < 5.0) frame();  // the screen blocker, shaders, textures
    std::vector<double> ms;
    int drawn = 0;
    double nextKick = world.time();
    const double cpu0 = ProcessCpuMs();
    while (world.time() < 15.0) {
        if (world.time() >= nextKick) {
            kick();
            nextKick += 2.0;
        }
        const auto t0 = Clock::now();
        window.PollEvents();
        frame();
        ms.push_back(Ms(t0, Clock::now()));
        drawn += renderer.timings().sceneReused ? 0 : 1;
    }
    MovingResult r;
    r.cpu = (ProcessCpuMs() - cpu0) / double(ms.size());
    std::sort(ms.begin(), ms.end());
    r.p50 = ms[ms.size() / 2];
    r.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    r.drawnShare = double(drawn) / double(ms.size());
    return r;
}

void BenchFrames() {
    const BareFrame before = BareFrameCost();
    struct Q {
        const char* name;
        tg::GraphicsQuality quality;
    } qualities[] = {{"auto", tg::GraphicsQuality::Auto},
                     {"low", tg::GraphicsQuality::Low},
                     {"high", tg::GraphicsQuality::High}};
    std::vector<std::pair<const char*, MovingResult>> results;
    for (const Q& q : qualities) results.emplace_back(q.name, MovingTable(q.quality));
    const BareFrame after = BareFrameCost();
    if (before.ms < 0 || after.ms < 0) {
        std::printf("frames: the bare program did not run (is there a display?)\n");
        return;
    }
    const double bare = (before.ms + after.ms) * 0.5, bareCpu = (before.cpu + after.cpu) * 0.5;
    std::printf("frames bare clear-and-swap      %6.2f ms  cpu %6.2f ms  (before %.2f, after %.2f)\n", bare,
                bareCpu, before.ms, after.ms);
    for (const auto& [name, r] : results)
        std::printf(
            "frames moving table, %-5s      %6.2f ms  cpu %6.2f ms  p99 %6.2f ms  %3.0f%% drawn anew  %.1f x "
            "bare "
            "(goal: at most 6; cpu %.1f x)\n",
            name, r.p50, r.cpu, r.p99, r.drawnShare * 100.0, r.p50 / bare, r.cpu / bareCpu);
}

void BenchLaunch(const fs::path& dir, int runs) {
    std::ofstream(dir / "first-frame.txt") << "wait 0.0001\ndump\nquit\n";
    const std::vector<std::string> game = {TACOGOL_BINARY, "--script", (dir / "first-frame.txt").string(),
                                           "--prefs", (dir / "launch.db").string()};
    const std::vector<std::string> bare = {BARE_BINARY, "launch"};
    const std::vector<std::string> barePicture = {BARE_BINARY, "picture"};
    TimeGameLaunch(game);  // the page cache and the driver's shader cache
    TimeToFirstOutput(bare);
    TimeToFirstOutput(barePicture);
    std::vector<double> g, d, b, p;
    for (int i = 0; i < runs; ++i) {  // taken in turns, so both see the same machine
        std::error_code ec;
        fs::remove(dir / "launch.db", ec);
        const GameLaunch launch = TimeGameLaunch(game);
        g.push_back(launch.firstFrame);
        d.push_back(launch.dump);
        b.push_back(TimeToFirstOutput(bare));
        p.push_back(TimeToFirstOutput(barePicture));
    }
    auto failed = [](const std::vector<double>& v) { return std::find(v.begin(), v.end(), -1.0) != v.end(); };
    if (failed(g) || failed(d) || failed(b) || failed(p)) {
        std::printf("launch failed (is there a display?)\n");
        return;
    }
    const double gm = Median(g), dm = Median(d), bm = Median(b), pm = Median(p);
    std::printf(
        "launch to the first menu frame  %6.1f ms  bare SDL2 and OpenGL %6.1f ms  %.2f x (goal: at most "
        "1.25; game %.1f-%.1f, bare %.1f-%.1f)\n",
        gm, bm, gm / bm, *std::min_element(g.begin(), g.end()), *std::max_element(g.begin(), g.end()),
        *std::min_element(b.begin(), b.end()), *std::max_element(b.begin(), b.end()));
    std::printf(
        "launch of a bare program that draws one picture %6.1f ms  %.2f x the bare one; the game %.2f x this "
        "(%.1f-%.1f)\n",
        pm, pm / bm, gm / pm, *std::min_element(p.begin(), p.end()), *std::max_element(p.begin(), p.end()));
    std::printf(
        "launch to a script's first dump %6.1f ms  %.2f x (the dump comes two display periods later)\n", dm,
        dm / bm);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    const fs::path dir = WorkFolder();
    if (only.empty() || only == "idle") BenchIdle(dir);
    if (only.empty() || only == "frames") BenchFrames();
    if (only.empty() || only == "launch") BenchLaunch(dir, 10);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
