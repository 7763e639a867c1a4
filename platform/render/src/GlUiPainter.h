// The interface painter: turns UiPainter calls into batched GL quads. Rounded rectangles are shaded from
// their signed distance (one pixel of antialiasing); pictures come from GlTextures; labels come from a
// TextCache, uploaded once per label (and again only when the cache re-renders it), never re-shaped per
// frame. Quads are collected while the interface paints and drawn at End() in one buffer upload, one draw
// per run of the same texture and clip. Needs the GL context current.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "src/GlProgram.h"
#include "text/TextCache.h"
#include "ui/UiPainter.h"

namespace tg {

class GlTextures;
class TextShaper;

class GlUiPainter : public UiPainter {
  public:
    GlUiPainter(GlTextures& textures, std::function<void(std::string_view)> log);
    ~GlUiPainter() override;

    bool Init(std::string& error);
    // Labels come from `cache` (not owned) instead of the painter's own.
    void SetTextCache(TextCache* cache);

    // Around the interface's Paint: `shaper` measures and shapes for the painter's own cache.
    void Begin(int width, int height, TextShaper& shaper);
    // Draws what was painted since Begin() and keeps it as the last drawn interface.
    void End();
    // True when what was painted since Begin() is exactly the interface End() drew last: the same
    // quads, textures and clips at the same size, no label uploaded anew.
    bool SameAsDrawn() const;
    // Ends a frame that is not drawn (its picture would equal the last one).
    void Skip();
    int drawCalls() const { return drawCalls_; }

    void BeginPaint(Vec2 screenSize) override;
    void EndPaint() override {}
    void DrawRect(const UiRectDraw& rect) override;
    void DrawText(const UiTextDraw& text) override;
    void PushClip(const UiRect& screenRect) override;
    void PopClip() override;

  private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float lx, ly, hx, hy;  // position from the shape's centre, half size (pixels)
        float radius, mode;    // corner radius (pixels); 0 colour, 1 picture, 2 text
    };
    struct Batch {
        unsigned texture;
        size_t first, count;  // vertices
        int clip;             // index into clips_, -1 none
        bool operator==(const Batch&) const = default;
    };

    void Quad(UiRect r, Color c, unsigned texture, float radius, int mode, float u0, float v0, float u1,
              float v1);
    TextCache* Cache();
    void Adopt(TextCache& cache);

    GlTextures& textures_;
    std::function<void(std::string_view)> log_;
    GlProgram program_;
    unsigned vao_ = 0, vbo_ = 0;
    int screenLoc_ = -1, texLoc_ = -1;
    size_t vboCapacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<UiRect> clips_;     // every clip rect of this frame (intersected)
    std::vector<int> clipStack_;    // indexes into clips_
    std::vector<unsigned> doomed_;  // label textures evicted this frame, deleted after drawing
    int width_ = 1, height_ = 1;
    int drawCalls_ = 0;
    bool uploaded_ = false;  // a label texture was made since Begin()
    // The interface End() drew last.
    std::vector<Vertex> drawnVertices_;
    std::vector<Batch> drawnBatches_;
    std::vector<UiRect> drawnClips_;
    int drawnWidth_ = 0, drawnHeight_ = 0;

    TextShaper* shaper_ = nullptr;
    std::unique_ptr<TextCache> ownCache_;
    TextShaper* ownCacheShaper_ = nullptr;
    TextCache* external_ = nullptr;
    TextCache* adopted_ = nullptr;  // the cache whose eviction callback is ours
};

}  // namespace tg
