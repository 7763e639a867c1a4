// Draws a world into the window: a sun shadow map, then each active camera (lowest depth first; each
// clears to its colour and draws the active meshes it sees), multisampled and resolved, then the
// interface on top (UISystem::Paint through the renderer's painter, when the interface module is
// built). Lit in linear space with a filmic curve and gamma-correct output.
//
// Everything GL is made once and cached: meshes, programs, textures, label textures. A steady frame
// allocates nothing. Needs the window's GL context current for every call, destruction included.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tg {

class TextCache;
class Window;
class World;

// How much the picture may cost. Low keeps what a player sees and drops what a CPU rasteriser pays dearly
// for: a smaller shadow map with two filtered taps, no multisampling while things move (the still
// picture is still drawn once with it), plain mipmaps. High: the full shadow map and filter,
// multisampling on every frame, anisotropic filtering. Auto is low on a CPU rasteriser, high elsewhere.
enum class GraphicsQuality { Auto, Low, High };

struct RendererOptions {
    GraphicsQuality quality = GraphicsQuality::Auto;
    int msaaSamples = 4;     // 0 or 1: off; lowered to what the GL offers
    int shadowMapSize = -1;  // texels per side; 0 turns shadow maps off; -1: by the quality
    // When nothing in the scene changed since the last frame (same meshes, materials, transforms,
    // cameras, light and size), show the last picture again instead of drawing it: a turn-based game
    // spends most frames still. The interface is drawn every frame either way.
    bool reuseStillFrames = true;
    // Multisampling while the scene changes from frame to frame: -1 by the quality (off on low), 0
    // never, 1 always. A still scene is always redrawn once with multisampling when it settles.
    int msaaWhileMoving = -1;
    // The size of a moving scene's picture against the window's (0.25 to 1; stretched to the window):
    // -1 by the quality (smaller on low). A settled scene is always drawn at the window's size.
    float movingScale = -1.f;
    // One-line diagnostics; default: standard error with the engine prefix.
    std::function<void(std::string_view)> log;
};

// Where the time of the last frame went, in milliseconds of wall time on the calling thread.
struct FrameTimings {
    double sceneCpuMs = 0;  // gathering cameras, meshes, bounds and draw order (no GL)
    double sceneGlMs = 0;   // issuing the scene's GL calls (shadow map, cameras, resolve)
    double uiCpuMs = 0;     // the interface's Paint and the painter's batching
    double uiGlMs = 0;      // issuing the interface's GL calls
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int msaaSamples = 0;       // in use
    bool lowQuality = false;   // drawn at GraphicsQuality::Low (Auto resolved)
    bool sceneReused = false;  // the scene was unchanged and its last picture was shown again
    bool skipped = false;      // RenderIfChanged drew nothing: the frame equalled the last one drawn
    int dirtyRects = 0;        // the scene was drawn again only in this many rectangles (0: whole)
    double engineMs() const { return sceneCpuMs + uiCpuMs; }
    double glMs() const { return sceneGlMs + uiGlMs; }
};

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the GL resources for the window. False (with a log line) when a program fails to build.
    bool Init(Window& window, const RendererOptions& options = {});
    bool ready() const;
    // The quality in force (Auto resolved by the GL).
    GraphicsQuality quality() const;

    // Draws one frame of `world`. Does not present it: call Window::Swap() after (and Screenshot before).
    void Render(World& world);
    // The same, unless the frame would look exactly like the last one drawn (the same scene picture,
    // the same interface, the same size): then nothing is drawn and it returns false, and the window
    // can keep showing what it shows. The scene is gathered and the interface painted either way (on
    // the CPU, a small part of a frame).
    bool RenderIfChanged(World& world);
    // The next RenderIfChanged draws whatever it shows (the window lost its picture, or a frame was
    // drawn and not presented).
    void Invalidate();
    // Writes the frame just drawn (before Window::Swap) as a PNG. False with a log line on failure.
    bool Screenshot(const std::string& path);
    // Waits until the GL has finished every command issued so far (for measuring frame times).
    void FinishGpu();
    // Starts drawing the textures and pictures no frame has used yet on worker threads, so later
    // scenes find them ready. Textures are otherwise drawn when first used; the program calls this once
    // its first frame is on screen.
    void PrepareAhead();
    // Starts drawing these interface pictures at once on worker threads (the ones a first frame shows);
    // may be called before Init, while the window is still opening.
    void PreparePictures(std::span<const std::string> names);

    // The labels of the interface come from this cache (normally the interface's own). Without one
    // the renderer keeps its own shaper and cache. The renderer takes over the cache's eviction
    // callback to delete label textures.
    void SetTextCache(TextCache* cache);

    const FrameTimings& timings() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tg
