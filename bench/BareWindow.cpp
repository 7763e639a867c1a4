// The floor the window benchmarks compare the game with: a bare SDL2 and OpenGL program that opens a
// window with the game's context (OpenGL 3.3 core, double-buffered, no vertical sync), clears it and
// swaps. Nothing of the engine is linked.
//
//   bench_bare_window launch      one frame cleared and presented, then one line on standard output
//                                 ("presented") and exit: the launch floor of a windowed program
//   bench_bare_window frames N    N cleared frames, each finished (glFinish) and swapped, then one line
//                                 "frame_ms MEDIAN cpu_ms MEAN": the wall time of a frame that draws
//                                 nothing, and the process's CPU time per frame (the driver's threads
//                                 included)
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_bare_window frames 600
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const bool frames = argc > 1 && std::strcmp(argv[1], "frames") == 0;
    const int count = frames && argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 3;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no OpenGL 3.3 context: %s\n", SDL_GetError());
        return 3;
    }
    SDL_GL_SetSwapInterval(0);
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    ms.reserve(size_t(count));
    const double cpu0 = ProcessCpuMs();
    for (int i = 0; i < count; ++i) {
        const auto t0 = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.1f, 0.2f, 0.3f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        SDL_GL_SwapWindow(window);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    if (frames) {
        const double cpu = (ProcessCpuMs() - cpu0) / double(count);
        std::sort(ms.begin(), ms.end());
        std::printf("frame_ms %.3f cpu_ms %.3f\n", ms[ms.size() / 2], cpu);
    } else {
        std::printf("presented\n");
    }
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
