// Signed distance functions of flat shapes (negative inside) and a canvas that fills them with
// antialiased edges, for the code-drawn interface pictures. Coordinates are in the canvas' own units.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "render/src/Paint.h"

namespace tg::shapes {

struct P {
    float x = 0.f, y = 0.f;
};
inline P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
inline P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
inline P operator*(P a, float k) {
    return {a.x * k, a.y * k};
}
inline float Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
inline float Len(P a) {
    return std::sqrt(Dot(a, a));
}

inline float Circle(P p, P c, float r) {
    return Len(p - c) - r;
}
inline float Ring(P p, P c, float r, float halfWidth) {
    return std::abs(Len(p - c) - r) - halfWidth;
}
inline float Segment(P p, P a, P b, float halfWidth) {
    const P pa = p - a, ba = b - a;
    const float h = paint::Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f));
    return Len(pa - ba * h) - halfWidth;
}
inline float Box(P p, P c, P half, float radius = 0.f) {
    return paint::RoundBox(p.x, p.y, c.x, c.y, half.x, half.y, radius);
}
inline float Polygon(P p, const std::vector<P>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const P e = v[j] - v[i], w = p - v[i];
        const P b = w - e * paint::Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-12f));
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Points of a star with `n` tips around c, outer radius r, inner radius ri, first tip pointing up.
inline std::vector<P> StarPoints(P c, float r, float ri, int n, float turn = 0.f) {
    std::vector<P> v;
    for (int i = 0; i < 2 * n; ++i) {
        const float a = -1.5707963f + turn + float(i) * 3.14159265f / float(n);
        const float rr = (i % 2 == 0) ? r : ri;
        v.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr});
    }
    return v;
}
inline float Union(std::initializer_list<float> ds) {
    float d = 1e9f;
    for (float x : ds) d = std::min(d, x);
    return d;
}
inline float Cut(float a, float b) {
    return std::max(a, -b);
}

// Draws into an image whose unit square maps to `width` x `height` pixels of `scale` pixels per unit.
class Canvas {
  public:
    Canvas(PixelImage& img, float unitsWide) : img_(img), scale_(float(img.width) / unitsWide) {}
    float scale() const { return scale_; }

    // fn(P) gives the signed distance in units; the shape is blended in colour c. fn must be a distance
    // bound: it changes by at most twice the distance moved (exact distances, their unions, cuts and
    // offsets all are). Blocks of pixels far outside the shape are skipped on one sample and blocks
    // far inside are filled whole, so a small shape on a large canvas costs little.
    template <class Fn>
    void Fill(Fn&& fn, paint::Rgba c) {
        constexpr int kTile = 8;
        // From a block's centre to its farthest pixel centre, times the slope bound, plus the
        // pixel over which the edge is antialiased.
        const float margin = 2.f * 0.70710678f * float(kTile - 1) + 1.f;
        for (int ty = 0; ty < img_.height; ty += kTile)
            for (int tx = 0; tx < img_.width; tx += kTile) {
                const int x1 = std::min(tx + kTile, img_.width), y1 = std::min(ty + kTile, img_.height);
                const P centre{(float(tx + x1) * 0.5f) / scale_, (float(ty + y1) * 0.5f) / scale_};
                const float d = fn(centre) * scale_;
                if (d > margin) continue;
                const bool inside = d < -margin;
                for (int y = ty; y < y1; ++y)
                    for (int x = tx; x < x1; ++x) {
                        const float cover =
                            inside
                                ? 1.f
                                : paint::Cover(fn(P{(float(x) + 0.5f) / scale_, (float(y) + 0.5f) / scale_}) *
                                               scale_);
                        if (cover > 0.f) paint::Blend(img_, x, y, c, cover);
                    }
            }
    }
    // As Fill, for functions that are not distance bounds (patterns, scattered dots): every pixel is
    // sampled.
    template <class Fn>
    void FillEvery(Fn&& fn, paint::Rgba c) {
        for (int y = 0; y < img_.height; ++y)
            for (int x = 0; x < img_.width; ++x) {
                const P p{(float(x) + 0.5f) / scale_, (float(y) + 0.5f) / scale_};
                const float cover = paint::Cover(fn(p) * scale_);
                if (cover > 0.f) paint::Blend(img_, x, y, c, cover);
            }
    }
    // Every pixel painted from its position: fn(P) -> colour.
    template <class Fn>
    void Shade(Fn&& fn) {
        for (int y = 0; y < img_.height; ++y)
            for (int x = 0; x < img_.width; ++x)
                paint::Put(img_, x, y, fn(P{(float(x) + 0.5f) / scale_, (float(y) + 0.5f) / scale_}));
    }

  private:
    PixelImage& img_;
    float scale_;
};

}  // namespace tg::shapes
