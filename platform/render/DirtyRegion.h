// What part of the window a moving scene changes, so that only that part is drawn again over the last
// picture. Each mesh leaves a footprint on the screen (its bounds, the shadow it throws, its contact
// patch); a mesh that moved, changed, came or went dirties its footprint of the last frame and of this
// one. The dirty rectangles are merged down to a few; when they would cover most of the window the
// whole picture is drawn instead. No GL: the renderer scissors its drawing to the rectangles.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Math.h"

namespace tg {

// Window pixels, GL's origin at the bottom left; x1 and y1 are past the last pixel.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    bool Overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelRect Union(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

class DirtyRegion {
  public:
    static constexpr int kMaxRects = 4;
    // Above this share of the window, drawing the whole picture costs no more than the rectangles.
    static constexpr double kMaxShare = 0.6;

    struct Footprint {
        const void* id = nullptr;  // the mesh
        uint64_t digest = 0;       // its look (RenderSelection's per-mesh digest)
        PixelRect rect;
    };

    // The window pixels a sphere covers through `viewProjection` on a `width` x `height` window, with
    // a pixel of margin; the whole window when part of it is behind the eye.
    static PixelRect SphereRect(const Mat4& viewProjection, Vec3 center, float radius, int width, int height);

    // Compares this frame's footprints with those of the picture kept last (Keep). True when only the
    // rectangles of rects() need drawing again (none when nothing changed); false when the whole
    // window must be drawn (too much changed, or no picture is kept).
    bool Compare(const std::vector<Footprint>& now, int width, int height);
    // This frame's footprints describe the picture now kept.
    void Keep(const std::vector<Footprint>& now, int width, int height);
    // No picture is kept (the next Compare asks for the whole window).
    void Forget() { kept_ = false; }

    const std::vector<PixelRect>& rects() const { return rects_; }

  private:
    std::vector<Footprint> last_;  // sorted by id
    std::vector<Footprint> now_;
    std::vector<PixelRect> rects_;
    int width_ = 0, height_ = 0;
    bool kept_ = false;
};

}  // namespace tg
