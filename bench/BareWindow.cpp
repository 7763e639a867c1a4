// The floor the window benchmarks compare the game with: a bare SDL2 and OpenGL program that opens a
// window with the game's context (OpenGL 3.3 core, double-buffered, no vertical sync), clears it and
// swaps. Nothing of the engine is linked.
//
//   bench_bare_window launch      one frame cleared and presented, then one line on standard output
//                                 ("presented") and exit: the launch floor of a windowed program
//   bench_bare_window picture     the same, but the one frame shows a picture: a 1280 x 720 texture
//                                 drawn by the smallest program there is (one textured triangle over
//                                 the window); what any program that draws anything at all pays on top
//                                 of opening its window (the driver compiles a program and its first
//                                 draw)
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

// One textured triangle that covers the window, from a 1280 x 720 picture uploaded now.
bool DrawPicture() {
    static const char* const kVertex =
        "#version 330 core\n"
        "const vec2 p[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));\n"
        "out vec2 uv;\n"
        "void main() { uv = (p[gl_VertexID] + 1.0) * 0.5; gl_Position = vec4(p[gl_VertexID], 0.0, 1.0); }\n";
    static const char* const kFragment =
        "#version 330 core\n"
        "in vec2 uv; uniform sampler2D picture; out vec4 colour;\n"
        "void main() { colour = texture(picture, uv); }\n";
    GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    glShaderSource(shaders[0], 1, &kVertex, nullptr);
    glShaderSource(shaders[1], 1, &kFragment, nullptr);
    const GLuint program = glCreateProgram();
    for (GLuint s : shaders) {
        glCompileShader(s);
        glAttachShader(program, s);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    std::vector<unsigned char> pixels(size_t(1280) * 720 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1280, 720, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glViewport(0, 0, 1280, 720);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool frames = argc > 1 && std::strcmp(argv[1], "frames") == 0;
    const bool picture = argc > 1 && std::strcmp(argv[1], "picture") == 0;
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
        if (picture) {
            if (!DrawPicture()) {
                std::fprintf(stderr, "the picture's program did not link\n");
                return 3;
            }
        } else {
            glClearColor(0.1f, 0.2f, 0.3f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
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
