// tacogol-testcard OUT.png [--view top|3d] [--stadium N] [--width W] [--height H] [--frames N]
//
// Opens a window, builds the test card scene (and, with the interface module, a panel of every widget
// kind and one line in each of the game's sixteen languages), draws some frames and writes the last one
// to OUT.png. Exit codes: 0 written; 1 drawing or writing failed; 2 bad options; 3 no display.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TestCardScene.h"
#include "render/Renderer.h"
#include "render/Window.h"
#include "runtime/World.h"

#ifdef TESTCARD_HAS_UI
#include "TestCardUi.h"
#endif

namespace {

bool ParseInt(const char* s, int lo, int hi, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!end || *end != '\0' || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: tacogol-testcard OUT.png [--view top|3d] [--stadium 0-2] [--width W] [--height H] "
                 "[--frames N] [--no-ui]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    testcard::View view = testcard::View::Match3D;
    int stadium = 0, width = 1280, height = 720, frames = 4;
    bool ui = true;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(a, "--view") && hasValue) {
            const std::string v = argv[++i];
            if (v == "top")
                view = testcard::View::Top;
            else if (v == "3d")
                view = testcard::View::Match3D;
            else
                return Usage();
        } else if (!std::strcmp(a, "--stadium") && hasValue) {
            if (!ParseInt(argv[++i], 0, 2, stadium)) return Usage();
        } else if (!std::strcmp(a, "--width") && hasValue) {
            if (!ParseInt(argv[++i], 320, 7680, width)) return Usage();
        } else if (!std::strcmp(a, "--height") && hasValue) {
            if (!ParseInt(argv[++i], 240, 4320, height)) return Usage();
        } else if (!std::strcmp(a, "--frames") && hasValue) {
            if (!ParseInt(argv[++i], 1, 100000, frames)) return Usage();
        } else if (!std::strcmp(a, "--no-ui")) {
            ui = false;
        } else if (a[0] != '-' && out.empty()) {
            out = a;
        } else {
            return Usage();
        }
    }
    if (out.empty()) return Usage();

    tg::Window window;
    tg::WindowOptions wo;
    wo.title = "TacoGol test card";
    wo.width = width;
    wo.height = height;
    wo.vsync = false;
    wo.allowOffscreen = true;  // also works without a display, through the offscreen driver
    if (!window.Open(wo)) {
        std::fprintf(stderr, "[tacogol] %s; the test card needs a display (try xvfb-run)\n",
                     window.error().c_str());
        return 3;
    }
    std::fprintf(stderr, "[tacogol] %s\n", window.glDescription().c_str());
    tg::Renderer renderer;
    if (!renderer.Init(window)) return 1;

    tg::World world(1);
    world.SetScreenSize({float(window.width()), float(window.height())});
    testcard::BuildScene(world, view, stadium);
#ifdef TESTCARD_HAS_UI
    if (ui) testcard::BuildUi(world);
#else
    (void)ui;
#endif

    bool written = false;
    for (int f = 0; f < frames; ++f) {
        for (const tg::WindowEvent& e : window.PollEvents())
            if (e.type == tg::WindowEventType::Quit) f = frames - 1;
        world.Advance(1.0 / 60.0);
        renderer.Render(world);
        if (f == frames - 1) written = renderer.Screenshot(out);
        window.Swap();
    }
    const tg::FrameTimings& t = renderer.timings();
    std::fprintf(stderr,
                 "[tacogol] last frame: scene %.3f ms cpu + %.3f ms gl, ui %.3f ms cpu + %.3f ms gl, %d "
                 "draws, %d msaa\n",
                 t.sceneCpuMs, t.sceneGlMs, t.uiCpuMs, t.uiGlMs, t.drawCalls, t.msaaSamples);
    if (!written) return 1;
    std::fprintf(stderr, "[tacogol] wrote %s\n", out.c_str());
    return 0;
}
